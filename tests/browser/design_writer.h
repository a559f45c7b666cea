// Writers of small design, shape, clipbit and stitch files for the browser tests, with named marks
// at the fields so that a test can change one field or cut the file there.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "browser/designfile.h"

using Bytes = std::vector<uint8_t>;

class FieldWriter {
 public:
  Bytes bytes;
  std::map<std::string, size_t> marks;

  FieldWriter& mark(const std::string& name) {
    marks[name] = bytes.size();
    return *this;
  }
  FieldWriter& byte(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  FieldWriter& fill(size_t n, uint8_t b = 0) {
    bytes.insert(bytes.end(), n, b);
    return *this;
  }
  FieldWriter& int32(int32_t v) {
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(uint8_t(uint32_t(v) >> s));
    return *this;
  }
  FieldWriter& word_be(uint16_t v) { return byte(uint8_t(v >> 8)).byte(uint8_t(v)); }
  FieldWriter& word_le(uint16_t v) { return byte(uint8_t(v)).byte(uint8_t(v >> 8)); }
  FieldWriter& text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  FieldWriter& str(const std::string& s) { return int32(int32_t(s.size())).text(s); }
  FieldWriter& real(const std::string& decimal) { return str(decimal); }
  FieldWriter& logfont(const std::string& face = "Sans") {
    for (int i = 0; i < 5; ++i) int32(i);
    fill(8, 1);
    return str(face);
  }
  FieldWriter& line(const std::string& s) { return text(s).byte(13).byte(10); }

  // The offset of a mark; the test fails loudly on a missing one.
  size_t at(const std::string& name) const { return marks.at(name); }
};

// One layer record of a design type or a clipbit: stitch type and colours. For designs each
// colour is a code: S 0 none, 1 with rgb, 2 with index; for clipbits F and rgb.
struct LayerRecord {
  uint8_t type = 0;
  struct Colour {
    uint8_t S = 0;  // design: colour code; clipbit: F
    uint8_t r = 0, g = 0, b = 0;
    uint16_t index = 0;
  };
  std::vector<Colour> colours = {Colour{}};
};

struct ObjectRecord {
  int32_t LW = 100, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  uint8_t flag = 0;
  uint16_t index1 = 1, index2 = 1;  // palette objects of design types
  uint8_t r = 0, g = 0, b = 0;
  int32_t DAA = 0, DBB = 0;         // rows of integers of the 0x1000000 kind
};

struct DesignRecord {
  bool clipbit = false;
  bool real_colour = false;
  std::string title = "Maker";
  std::string version = "1.0";
  int32_t version_index = 0;
  std::vector<std::array<uint8_t, 3>> table = {{255, 0, 0}, {0, 0, 255}};  // palette: colours 1..n
  std::array<uint8_t, 3> cloth = {0, 0, 0};
  std::string scaleratio = "1";
  uint16_t TW = 2, TH = 1;
  // One cell's last layer, used for every cell unless cells holds one per cell.
  LayerRecord cell;
  std::vector<LayerRecord> cells;
  std::vector<ObjectRecord> objects;
};

inline void write_layer(FieldWriter& w, const DesignRecord& d, const LayerRecord& l, const std::string& prefix) {
  w.mark(prefix + "type").byte(l.type).byte(0);
  for (size_t j = 0; j < l.colours.size(); ++j) {
    const auto& c = l.colours[j];
    w.mark(prefix + "colour" + std::to_string(j));
    if (d.clipbit) {
      w.byte(c.S).byte(c.r).byte(c.g).byte(c.b);
    } else {
      w.byte(c.S);
      if (c.S == 1) w.byte(c.r).byte(c.g).byte(c.b);
      if (c.S == 2) w.mark(prefix + "index" + std::to_string(j)).word_le(c.index);
    }
  }
}

// A whole design (or clipbit) file from its record, with marks at its fields.
inline FieldWriter design_file(const DesignRecord& d) {
  FieldWriter w;
  const bool design = !d.clipbit;
  w.mark("title").line(d.title).line(d.version).mark("version").int32(d.version_index);
  w.mark("mode").byte(d.real_colour ? 11 : 10);
  if (design) w.real("2.5");
  if (!d.real_colour) {
    if (design) {
      w.mark("block").byte(0xFF).byte(7).mark("block_flag").byte(1).mark("block_length").int32(3).fill(3, 0xFE);
      w.mark("tag").byte(0xFE).mark("count").word_le(uint16_t(d.table.size()));
      for (size_t i = 0; i < d.table.size(); ++i) {
        w.str("colour " + std::to_string(i + 1));
        w.byte(d.table[i][0]).byte(d.table[i][1]).byte(d.table[i][2]);
        w.mark("K" + std::to_string(i + 1)).byte(i == 0 ? 1 : 0).byte(0).fill(4).fill(2);
        if (i == 0) w.real("0.5");
      }
    } else {
      w.mark("clip_tags").byte(3).byte(0xFF).byte(1).byte(9).int32(2).byte(0xFE).byte(0xFE).mark("tag").byte(0xFE);
    }
  }
  if (design) w.int32(1).int32(2).mark("strings").str("name").str("notes");
  w.mark("cloth").byte(d.cloth[0]).byte(d.cloth[1]).byte(d.cloth[2]);
  if (design) {
    for (int i = 0; i < 24; ++i) w.int32(i);
    w.mark("scaleratio").real(d.scaleratio).logfont().str("a").logfont().str("b").int32(0).int32(0);
  }
  w.mark("TW").word_be(d.TW).mark("TH").word_be(d.TH);
  if (design) w.fill(3).fill(256).fill(3).str("x").str("y");
  w.mark("grid");
  for (size_t i = 0; i < size_t(d.TW) * d.TH; ++i) {
    const LayerRecord& last = d.cells.empty() ? d.cell : d.cells[i];
    if (design) write_layer(w, d, LayerRecord{}, "c" + std::to_string(i) + ".first.");
    w.mark("layer" + std::to_string(i));
    write_layer(w, d, last, "c" + std::to_string(i) + ".");
  }
  w.mark("objects").int32(int32_t(d.objects.size()));
  for (size_t i = 0; i < d.objects.size(); ++i) {
    const ObjectRecord& o = d.objects[i];
    const std::string p = "o" + std::to_string(i) + ".";
    w.mark(p + "LW").int32(o.LW).mark(p + "flag").byte(o.flag);
    w.mark(p + "X1").int32(o.X1).int32(o.Y1).int32(o.X2).int32(o.Y2);
    const bool special = (o.LW & 0x1F38000) != 0;
    if (special) {
      w.byte(1).str("label").int32(5).byte(1).logfont();
      if ((o.LW & 0x1FFC000) == 0x1000000) {
        w.mark(p + "DAA").int32(o.DAA).int32(o.DBB);
        for (int32_t k = 0; k < o.DAA * o.DBB; ++k) w.int32(k);
      }
    }
    w.mark(p + "colour");
    if (d.clipbit) w.byte(1).byte(o.r).byte(o.g).byte(o.b);
    else if (!d.real_colour && !special) w.word_be(o.index1).word_be(o.index2);
    else w.byte(o.r).byte(o.g).byte(o.b).fill(3);
  }
  return w;
}

// A shape file: size, records (a fill when seed is set, else a line), trailer.
struct ShapeRecord {
  bool fill = false;
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // first point (or seed), second point
};
inline FieldWriter shape_file(uint16_t width, uint16_t height, const std::vector<ShapeRecord>& records,
                              const std::string& trailer = SHAPE_TRAILER) {
  FieldWriter w;
  w.line("Maker").line("2.0").int32(0);
  w.mark("size").word_be(width).word_be(height).mark("count").int32(int32_t(records.size()));
  for (const auto& r : records) {
    if (r.fill) w.int32(0x80000).int32(r.X1).int32(r.Y1).int32(0);
    else w.int32(0x4000 * 3).int32(r.X2).int32(r.Y2).int32(r.X1).int32(r.Y1).int32(0);
  }
  w.mark("trailer").text(trailer);
  return w;
}

// A stitch file: the header lines (each ended by a carriage return), padded to 512 bytes, then
// the records.
inline Bytes dst_file(const std::vector<std::string>& header_lines, const std::vector<std::array<uint8_t, 3>>& records) {
  Bytes b;
  for (const auto& l : header_lines) {
    b.insert(b.end(), l.begin(), l.end());
    b.push_back(13);
  }
  b.push_back(26);
  b.resize(512, ' ');
  for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}
