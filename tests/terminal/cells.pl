#!/usr/bin/perl
# Reads `tmux capture-pane -pe` output on standard input and prints, for
# each ROW,COL given (1-based), the cell's look: "fg F bg B [bold] [dim]
# [underline] [blink] [reverse] 'c'". Colours are the terminal's indices
# 0-15 (-1: the default), whether tmux wrote them as 3x/9x or 38;5;n.
use strict;
use warnings;
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';

my @cells;  # [row][col] = description
my $row = 0;
my %s = (fg => -1, bg => -1);
while (my $line = <STDIN>) {
  chomp $line;
  $row++;
  my $col = 0;
  # tmux writes only the changes, across the ends of lines too.
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;]*)m//) {
      my @p = split /;/, ($1 eq '' ? '0' : $1);
      while (@p) {
        my $c = shift @p;
        if ($c == 0) { %s = (fg => -1, bg => -1) }
        elsif ($c == 1) { $s{bold} = 1 }
        elsif ($c == 2) { $s{dim} = 1 }
        elsif ($c == 4) { $s{underline} = 1 }
        elsif ($c == 5) { $s{blink} = 1 }
        elsif ($c == 7) { $s{reverse} = 1 }
        elsif ($c == 22) { delete @s{qw(bold dim)} }
        elsif ($c == 24) { delete $s{underline} }
        elsif ($c == 25) { delete $s{blink} }
        elsif ($c == 27) { delete $s{reverse} }
        elsif ($c >= 30 && $c <= 37) { $s{fg} = $c - 30 }
        elsif ($c == 39) { $s{fg} = -1 }
        elsif ($c >= 40 && $c <= 47) { $s{bg} = $c - 40 }
        elsif ($c == 49) { $s{bg} = -1 }
        elsif ($c >= 90 && $c <= 97) { $s{fg} = $c - 90 + 8 }
        elsif ($c >= 100 && $c <= 107) { $s{bg} = $c - 100 + 8 }
        elsif ($c == 38 || $c == 48) {
          my $kind = shift @p // 0;
          my $n = $kind == 5 ? (shift @p // 0) : -1;
          $s{$c == 38 ? 'fg' : 'bg'} = $n;
        }
      }
      next;
    }
    if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next }
    my $ch = substr($line, 0, 1, '');
    $col++;
    my $d = "fg $s{fg} bg $s{bg}";
    $d .= " $_" for grep { $s{$_} } qw(bold dim underline blink reverse);
    $cells[$row][$col] = "$d '$ch'";
  }
}
for my $q (@ARGV) {
  my ($r, $c) = split /,/, $q;
  print(($cells[$r][$c] // "blank"), "\n");
}
