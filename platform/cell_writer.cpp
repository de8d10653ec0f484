#include "platform/cell_writer.h"

#include <algorithm>
#include <cctype>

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

struct RowWriter {
  const TerminalStrings& strings;
  const GlyphTable& glyphs;
  const std::vector<Cell>& after;
  int row;
  int rows;
  int columns;
  WriterState state;
  std::string out;

  // To (row, col): forward along the row by cuf or by writing again the
  // cells between, where they look as the rendition in force makes them.
  void MoveTo(int col) {
    if (state.row == row && state.col == col) return;
    if (state.row == row && state.col >= 0 && col > state.col && state.styleKnown) {
      std::string again;
      bool fits = true;
      for (int c = state.col; c < col && fits; ++c) {
        const Cell& cell = after[static_cast<size_t>(c)];
        fits =
            cell.style == state.style && GlyphFitsCharacterSet(strings, state, glyphs[cell.glyph]);
        again += glyphs[cell.glyph].text;
      }
      std::string jump;
      MoveCursor(strings, state, row, col, jump);
      if (fits && again.size() <= jump.size()) {
        out += again;
        state.col = col;
        return;
      }
      out += jump;
      return;
    }
    MoveCursor(strings, state, row, col, out);
  }

  void Emit(int col) { EmitAs(col, after[static_cast<size_t>(col)].style); }

  void EmitAs(int col, const CellStyle& style) {
    const Cell& cell = after[static_cast<size_t>(col)];
    const Glyph& glyph = glyphs[cell.glyph];
    MoveTo(col);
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
};

}  // namespace

std::string JoinSgr(const std::vector<std::string>& capabilities) {
  std::vector<const std::string*> pieces;
  for (const std::string& c : capabilities) pieces.push_back(&c);
  return Compose(pieces);
}

void MoveCursor(const TerminalStrings& strings, WriterState& state, int row, int col,
                std::string& out) {
  if (state.row == row && state.col == col) return;
  std::string step;
  if (state.row == row && state.col >= 0 && col > state.col) {
    int gap = col - state.col;
    step = gap == 1 && !strings.cursorRight1.empty() ? strings.cursorRight1
           : strings.cursorRight                     ? strings.cursorRight(gap)
                                                     : std::string();
  }
  std::string jump = strings.cursorTo(row, col);
  out += !step.empty() && step.size() < jump.size() ? step : jump;
  state.row = row;
  state.col = col;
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

void WriteRow(const TerminalStrings& strings, const GlyphTable& glyphs, WriterState& state, int row,
              int rows, int columns, const std::vector<Cell>& before,
              const std::vector<Cell>& after, std::string& out) {
  std::vector<int> changed;
  for (size_t i = 0; i < after.size(); ++i) {
    int col = static_cast<int>(i);
    bool scrolls = strings.lastCellScrolls && row == rows - 1 && col == columns - 1;
    if (!scrolls && CellChanged(before, after, i)) changed.push_back(col);
  }
  if (changed.empty()) return;

  // In order along the row.
  RowWriter inOrder{strings, glyphs, after, row, rows, columns, state, {}};
  for (int col : changed) inOrder.Emit(col);

  // One rendition after the other, stepping over the cells of the others:
  // cheaper where renditions alternate cell by cell (the dump's odd and
  // even bytes), as one SGR costs more than a step of the cursor.
  std::vector<CellStyle> styles;
  for (int col : changed) {
    const CellStyle& s = after[static_cast<size_t>(col)].style;
    if (std::find(styles.begin(), styles.end(), s) == styles.end()) styles.push_back(s);
  }
  if (styles.size() > 1) {
    RowWriter byStyle{strings, glyphs, after, row, rows, columns, state, {}};
    for (const CellStyle& s : styles)
      for (int col : changed)
        if (after[static_cast<size_t>(col)].style == s) byStyle.Emit(col);
    RowWriter* best = byStyle.out.size() < inOrder.out.size() ? &byStyle : &inOrder;
    // Or the whole stretch in the commonest rendition, then the cells of
    // the others over it: where the terminal shows only whole frames, the
    // cells drawn twice never show.
    RowWriter overdrawn{strings, glyphs, after, row, rows, columns, state, {}};
    if (strings.wholeFrames) {
      const CellStyle* common = &styles[0];
      size_t most = 0;
      for (const CellStyle& s : styles) {
        size_t n = static_cast<size_t>(std::count_if(changed.begin(), changed.end(), [&](int col) {
          return after[static_cast<size_t>(col)].style == s;
        }));
        if (n > most) {
          most = n;
          common = &s;
        }
      }
      for (int col = changed.front(); col <= changed.back(); ++col) overdrawn.EmitAs(col, *common);
      // Every cell of the stretch not in that rendition is drawn again in
      // its own, the unchanged ones too.
      std::vector<CellStyle> others;
      for (int col = changed.front(); col <= changed.back(); ++col) {
        const CellStyle& s = after[static_cast<size_t>(col)].style;
        if (!(s == *common) && std::find(others.begin(), others.end(), s) == others.end())
          others.push_back(s);
      }
      for (const CellStyle& s : others)
        for (int col = changed.front(); col <= changed.back(); ++col)
          if (after[static_cast<size_t>(col)].style == s) overdrawn.Emit(col);
      if (overdrawn.out.size() < best->out.size()) best = &overdrawn;
    }
    out += best->out;
    state = best->state;
    return;
  }
  out += inOrder.out;
  state = inOrder.state;
}

}  // namespace platform
