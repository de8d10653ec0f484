#include "platform/terminal/cell_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

// Splits a capability into the parameters of its SGR sequences (ESC [ ... m)
// and whatever else it holds, which goes out before the joined sequence: a
// character set designation or shift (sgr0's ESC ( B, SI) does not depend
// on the rendition, nor the rendition on it.
void SplitSgr(const std::string& cap, std::string& params, std::string& other) {
  size_t i = 0;
  while (i < cap.size()) {
    if (cap.compare(i, 2, "\033[") == 0) {
      size_t end = i + 2;
      while (end < cap.size() &&
             (std::isdigit(static_cast<unsigned char>(cap[end])) || cap[end] == ';'))
        ++end;
      if (end < cap.size() && cap[end] == 'm') {
        std::string p = cap.substr(i + 2, end - i - 2);
        if (!params.empty()) params += ';';
        params += p.empty() ? "0" : p;
        i = end + 1;
        continue;
      }
    }
    other += cap[i++];
  }
}

std::string Compose(const std::vector<const std::string*>& pieces) {
  std::string params, other;
  for (const std::string* piece : pieces) SplitSgr(*piece, params, other);
  if (params.empty()) return other;
  return other + "\033[" + params + "m";
}

bool CellChanged(const std::vector<Cell>& before, const std::vector<Cell>& after, size_t i) {
  return before.size() != after.size() || !(before[i] == after[i]);
}

// Whether the glyph would show as itself if written in the state's
// character set.
bool GlyphFitsCharacterSet(const TerminalStrings& strings, const WriterState& state,
                           const Glyph& glyph) {
  if (strings.enterLineDrawing.empty()) return true;
  using LD = WriterState::LineDrawing;
  return state.lineDrawing == (glyph.lineDrawing ? LD::On : LD::Off);
}

// A way to move the cursor; none where the terminal has no such string.
using Move = std::optional<std::string>;

void KeepShorter(Move& best, const Move& candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = candidate;
}

// Longer repeats of cub1 are never the shorter way.
constexpr int MostRepeats = 16;

Move Repeated(const std::string& step, int n) {
  if (step.empty() || n > MostRepeats) return std::nullopt;
  std::string out;
  for (int i = 0; i < n; ++i) out += step;
  return out;
}

Move Parameterized(const std::function<std::string(int)>& cap, int n) {
  if (!cap) return std::nullopt;
  std::string out = cap(n);
  if (out.empty()) return std::nullopt;
  return out;
}

Move Forward(const TerminalStrings& s, int n) {
  if (n == 0) return std::string();
  Move best = Parameterized(s.cursorRight, n);
  if (n == 1 && !s.cursorRight1.empty()) KeepShorter(best, s.cursorRight1);
  return best;
}

Move Backward(const TerminalStrings& s, int n) {
  if (n == 0) return std::string();
  Move best = Parameterized(s.cursorLeft, n);
  KeepShorter(best, Repeated(s.cursorLeft1, n));
  return best;
}

// Along the row from `from` to `to`: straight there, or by tabs to a stop
// and from it forward or back. A tab past the last stop would stop at the
// row's end instead: none is sent there.
Move Along(const TerminalStrings& s, int columns, int from, int to) {
  Move best = to >= from ? Forward(s, to - from) : Backward(s, from - to);
  if (s.tabWidth <= 0 || s.tab.empty() || to <= from) return best;
  std::string tabs;
  for (int stop = (from / s.tabWidth + 1) * s.tabWidth; stop < columns; stop += s.tabWidth) {
    tabs += s.tab;
    Move rest = stop <= to ? Forward(s, to - stop) : Backward(s, stop - to);
    if (rest) KeepShorter(best, tabs + *rest);
    if (stop >= to) break;
  }
  return best;
}

// The cheapest move within a row, cr first where that is shorter.
Move Sideways(const TerminalStrings& s, int columns, int from, int to) {
  Move best = Along(s, columns, from, to);
  if (!s.carriageReturn.empty() && to < from) {
    Move rest = Along(s, columns, 0, to);
    if (rest) KeepShorter(best, s.carriageReturn + *rest);
  }
  return best;
}

// The moves along a row already weighed in a frame (many plans try the
// same ones), and the length of the shortest cup.
struct MoveCache {
  int columns;
  std::unordered_map<int64_t, Move> sideways;
  std::optional<size_t> shortestCup;
};

const Move& CachedSideways(const TerminalStrings& s, MoveCache& cache, int from, int to) {
  int64_t key = static_cast<int64_t>(from) << 32 | static_cast<uint32_t>(to);
  auto at = cache.sideways.find(key);
  if (at == cache.sideways.end())
    at = cache.sideways.emplace(key, Sideways(s, cache.columns, from, to)).first;
  return at->second;
}

void MoveCursor(const TerminalStrings& strings, MoveCache& cache, WriterState& state, int row,
                int col, std::string& out) {
  if (state.row == row && state.col == col) return;
  Move best;
  if (state.row == row && state.col >= 0) best = CachedSideways(strings, cache, state.col, col);
  // Down a row or a few: cr, then cud1 each; never from the bottom row
  // (where cud1 would scroll), as the row below is there.
  int down = row - state.row;
  if (state.row >= 0 && down > 0 && down <= 4 && !strings.carriageReturn.empty() &&
      !strings.lineDown.empty()) {
    const Move& rest = CachedSideways(strings, cache, 0, col);
    if (rest) KeepShorter(best, strings.carriageReturn + *Repeated(strings.lineDown, down) + *rest);
  }
  // cup only where it may be shorter: no cup is shorter than the one home.
  if (!cache.shortestCup) cache.shortestCup = strings.cursorTo(0, 0).size();
  if (!best || best->size() > *cache.shortestCup) KeepShorter(best, strings.cursorTo(row, col));
  out += *best;
  state.row = row;
  state.col = col;
}

// A glyph written at column `col` with `style`, in the plan of a frame.
struct PlannedWrite {
  int col;
  CellStyle style;
};

// How a row is drawn: `first` in order, and `later` once every row's first
// writes are done (the cells of other renditions over a row drawn in one).
struct RowPlan {
  std::vector<PlannedWrite> first, later;
};

// Turns writes into bytes, keeping the state of the terminal.
struct Emitter {
  const TerminalStrings& strings;
  const GlyphTable& glyphs;
  MoveCache& moves;
  int columns;
  WriterState state;
  std::string out;

  // To (row, col) by a move, or forward by writing again the cells
  // between, where the rendition in force is theirs.
  void MoveTo(int row, const std::vector<Cell>& cells, int col) {
    if (state.row == row && state.col == col) return;
    WriterState moved = state;
    std::string jump;
    MoveCursor(strings, moves, moved, row, col, jump);
    if (state.row == row && state.col >= 0 && col > state.col && state.styleKnown) {
      std::string again;
      bool fits = true;
      for (int c = state.col; c < col && fits && again.size() <= jump.size(); ++c) {
        const Cell& cell = cells[static_cast<size_t>(c)];
        fits =
            cell.style == state.style && GlyphFitsCharacterSet(strings, state, glyphs[cell.glyph]);
        again += glyphs[cell.glyph].text;
      }
      if (fits && again.size() <= jump.size()) {
        out += again;
        state.col = col;
        return;
      }
    }
    out += jump;
    state = moved;
  }

  // The glyph of cells[col] in `style` (its own, or the one a row is
  // first drawn in).
  void Write(int row, const std::vector<Cell>& cells, int col, const CellStyle& style) {
    const Glyph& glyph = glyphs[cells[static_cast<size_t>(col)].glyph];
    MoveTo(row, cells, col);
    SetStyle(strings, state, style, out);
    if (!strings.enterLineDrawing.empty()) {
      using LD = WriterState::LineDrawing;
      LD wanted = glyph.lineDrawing ? LD::On : LD::Off;
      if (state.lineDrawing != wanted) {
        out += glyph.lineDrawing ? strings.enterLineDrawing : strings.exitLineDrawing;
        state.lineDrawing = wanted;
      }
    }
    out += glyph.text;
    ++state.col;
    // At the last column the cursor waits to wrap: where it is, is not known.
    if (state.col >= columns) state.row = state.col = -1;
  }

  // False, and the writes left off, once the bytes pass `limit`.
  bool Write(int row, const std::vector<Cell>& cells, const std::vector<PlannedWrite>& writes,
             size_t limit = std::string::npos) {
    for (const PlannedWrite& w : writes) {
      Write(row, cells, w.col, w.style);
      if (out.size() > limit) return false;
    }
    return true;
  }
};

struct RowChange {
  int row;
  const std::vector<Cell>* before;
  const std::vector<Cell>* after;
};

// Writes of one rendition, in the order they were found.
template <class Item>
struct StyleGroup {
  CellStyle style;
  std::vector<Item> items;
};

// The group of `style`, a new one at the end where there is none yet.
template <class Item>
StyleGroup<Item>& GroupOf(std::vector<StyleGroup<Item>>& groups, const CellStyle& style) {
  auto at = std::find_if(groups.begin(), groups.end(),
                         [&](const StyleGroup<Item>& g) { return g.style == style; });
  if (at != groups.end()) return *at;
  return groups.emplace_back(StyleGroup<Item>{style, {}});
}

using ColumnGroups = std::vector<StyleGroup<int>>;

// One rendition after the other, stepping over the cells of the others:
// cheaper where renditions alternate cell by cell (the dump's odd and even
// bytes), as one SGR costs more than a step of the cursor. The first
// rendition goes in order with the other rows, the rest with the same
// renditions of the other rows.
RowPlan PlanByStyle(const ColumnGroups& groups) {
  RowPlan plan;
  for (size_t i = 0; i < groups.size(); ++i)
    for (int col : groups[i].items)
      (i == 0 ? plan.first : plan.later).push_back({col, groups[i].style});
  return plan;
}

// The stretch of the changed cells in the rendition `common`, then the
// cells of the others over it (the cells drawn twice never show). Unchanged
// cells of the others are drawn over too, or, with `leaveUnchanged`,
// stepped over and left as they are.
RowPlan PlanOverdrawn(const RowChange& change, const std::vector<int>& changed,
                      const CellStyle& common, bool leaveUnchanged) {
  const std::vector<Cell>& after = *change.after;
  RowPlan plan;
  ColumnGroups others;
  for (int col = changed.front(); col <= changed.back(); ++col) {
    const CellStyle& style = after[static_cast<size_t>(col)].style;
    const bool isChanged = std::binary_search(changed.begin(), changed.end(), col);
    if (style == common) {
      // Unchanged cells of its own rendition cost nothing to step over: the
      // move decides whether they are written again.
      if (isChanged) plan.first.push_back({col, common});
      continue;
    }
    if (leaveUnchanged && !isChanged) continue;
    plan.first.push_back({col, common});
    GroupOf(others, style).items.push_back(col);
  }
  for (const StyleGroup<int>& group : others)
    for (int col : group.items) plan.later.push_back({col, group.style});
  return plan;
}

// The ways to draw a row's changed cells (in order along the row; one
// rendition after the other; and, where only whole frames show, the whole
// stretch in one rendition with the others' cells over it), the shortest
// from the state given.
RowPlan PlanRow(const TerminalStrings& strings, const GlyphTable& glyphs, MoveCache& moves,
                const WriterState& state, int columns, const RowChange& change,
                const std::vector<int>& changed) {
  const std::vector<Cell>& after = *change.after;
  std::vector<RowPlan> plans(1);
  ColumnGroups groups;
  for (int col : changed) {
    const CellStyle& style = after[static_cast<size_t>(col)].style;
    plans[0].first.push_back({col, style});
    GroupOf(groups, style).items.push_back(col);
  }
  if (groups.size() > 1) plans.push_back(PlanByStyle(groups));
  if (groups.size() > 1 && strings.wholeFrames) {
    // Each of the two commonest renditions is tried as the first: which is
    // cheaper depends on where the tab stops fall.
    std::vector<size_t> order(groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return groups[a].items.size() > groups[b].items.size();
    });
    if (order.size() > 2) order.resize(2);
    // Where every cell changed, or none was there before, there is nothing
    // to leave.
    const bool someUnchanged =
        !change.before->empty() &&
        changed.size() != static_cast<size_t>(changed.back() - changed.front() + 1);
    for (size_t pick : order) {
      plans.push_back(PlanOverdrawn(change, changed, groups[pick].style, false));
      if (someUnchanged) plans.push_back(PlanOverdrawn(change, changed, groups[pick].style, true));
    }
  }

  // Each tried until it is longer than the shortest so far.
  size_t best = 0, bestSize = std::string::npos;
  for (size_t i = 0; i < plans.size(); ++i) {
    Emitter trial{strings, glyphs, moves, columns, state, {}};
    if (trial.Write(change.row, after, plans[i].first, bestSize) &&
        trial.Write(change.row, after, plans[i].later, bestSize) && trial.out.size() < bestSize) {
      best = i;
      bestSize = trial.out.size();
    }
  }
  return plans[best];
}

void WriteChanges(const TerminalStrings& strings, const GlyphTable& glyphs, WriterState& state,
                  int rows, int columns, const std::vector<RowChange>& changes, std::string& out) {
  MoveCache moves{columns, {}, std::nullopt};
  Emitter emitter{strings, glyphs, moves, columns, state, {}};
  // The later writes of every row, by rendition, each in row order (row,
  // column).
  std::vector<StyleGroup<std::pair<int, int>>> layers;
  std::vector<const std::vector<Cell>*> rowCells(static_cast<size_t>(rows), nullptr);
  for (const RowChange& change : changes) {
    const std::vector<Cell>& before = *change.before;
    const std::vector<Cell>& after = *change.after;
    std::vector<int> changed;
    for (size_t i = 0; i < after.size(); ++i) {
      int col = static_cast<int>(i);
      bool scrolls = strings.lastCellScrolls && change.row == rows - 1 && col == columns - 1;
      if (!scrolls && CellChanged(before, after, i)) changed.push_back(col);
    }
    if (changed.empty()) continue;
    rowCells[static_cast<size_t>(change.row)] = &after;
    RowPlan plan = PlanRow(strings, glyphs, moves, emitter.state, columns, change, changed);
    emitter.Write(change.row, after, plan.first);
    for (const PlannedWrite& w : plan.later)
      GroupOf(layers, w.style).items.push_back({change.row, w.col});
  }
  // The rendition in force goes first.
  auto inForce = std::find_if(layers.begin(), layers.end(), [&](const auto& layer) {
    return emitter.state.styleKnown && layer.style == emitter.state.style;
  });
  if (inForce != layers.end()) std::rotate(layers.begin(), inForce, inForce + 1);
  for (const auto& layer : layers)
    for (const auto& [row, col] : layer.items)
      emitter.Write(row, *rowCells[static_cast<size_t>(row)], col, layer.style);
  out += emitter.out;
  state = emitter.state;
}

}  // namespace

std::string JoinSgr(const std::vector<std::string>& capabilities) {
  std::vector<const std::string*> pieces;
  for (const std::string& c : capabilities) pieces.push_back(&c);
  return Compose(pieces);
}

void MoveCursor(const TerminalStrings& strings, WriterState& state, int row, int col, int columns,
                std::string& out) {
  MoveCache cache{columns, {}, std::nullopt};
  MoveCursor(strings, cache, state, row, col, out);
}

void SetStyle(const TerminalStrings& strings, WriterState& state, const CellStyle& style,
              std::string& out) {
  if (state.styleKnown && state.style == style) return;
  CellStyle now = state.style;
  std::vector<const std::string*> pieces;
  bool reset = !state.styleKnown || (now.bold && !style.bold) || (now.dim && !style.dim) ||
               (now.underline && !style.underline) || (now.reverse && !style.reverse) ||
               (now.blink && !style.blink) || (now.foreground >= 0 && style.foreground < 0) ||
               (now.background >= 0 && style.background < 0);
  if (reset) {
    pieces.push_back(&strings.sgr0);
    // Some terminals keep their colours through sgr0.
    if (state.styleKnown && (now.foreground >= 0 || now.background >= 0) && style.foreground < 0 &&
        !strings.originalColours.empty())
      pieces.push_back(&strings.originalColours);
    now = CellStyle{};
    if (!strings.exitLineDrawing.empty() &&
        strings.sgr0.find(strings.exitLineDrawing) != std::string::npos)
      state.lineDrawing = WriterState::LineDrawing::Off;
    else if (!strings.enterLineDrawing.empty())
      state.lineDrawing = WriterState::LineDrawing::Unknown;
  }
  if (style.bold && !now.bold) pieces.push_back(&strings.bold);
  if (style.dim && !now.dim) pieces.push_back(&strings.dim);
  if (style.underline && !now.underline) pieces.push_back(&strings.underline);
  if (style.reverse && !now.reverse) pieces.push_back(&strings.reverse);
  if (style.blink && !now.blink) pieces.push_back(&strings.blink);
  if (style.foreground >= 0 && style.foreground != now.foreground)
    pieces.push_back(&strings.foreground[static_cast<size_t>(style.foreground & 15)]);
  if (style.background >= 0 && style.background != now.background)
    pieces.push_back(&strings.background[static_cast<size_t>(style.background & 15)]);
  out += Compose(pieces);
  state.style = style;
  state.style.invisible = false;
  state.styleKnown = true;
}

void WriteFrame(const TerminalStrings& strings, const GlyphTable& glyphs, WriterState& state,
                int columns, const std::vector<std::vector<Cell>>& before,
                const std::vector<std::vector<Cell>>& after, std::string& out) {
  static const std::vector<Cell> unknown;
  std::vector<RowChange> changes;
  for (size_t y = 0; y < after.size(); ++y) {
    const std::vector<Cell>& was = y < before.size() ? before[y] : unknown;
    if (!(was == after[y])) changes.push_back({static_cast<int>(y), &was, &after[y]});
  }
  WriteChanges(strings, glyphs, state, static_cast<int>(after.size()), columns, changes, out);
}

void WriteRow(const TerminalStrings& strings, const GlyphTable& glyphs, WriterState& state, int row,
              int rows, int columns, const std::vector<Cell>& before,
              const std::vector<Cell>& after, std::string& out) {
  WriteChanges(strings, glyphs, state, rows, columns, {{row, &before, &after}}, out);
}

}  // namespace platform
