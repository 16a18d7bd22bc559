/*
 * Walks a font held in memory the way stb_truetype would and gives back the first problem as a
 * sentence, or an empty string. trueTypeProblem wraps the bytes in a Span for checkFont, which
 * finds the font's start, lists its tables, then checks header, metrics, character map, outlines
 * and kerning in turn. Bounds travel with the Spans: a read past a part's end throws FontFault,
 * just as a failed rule does, and the entry turns it into the message. Outlines first reads the
 * glyphs, then follows components between them. The bytes are not copied, so they must stay in
 * place during the call.
 */
#include "kiln/ui/truetype_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "kiln/base/file_bytes.h"

namespace kiln::ui {
namespace {

// Thrown at the first fault and caught at the entry: the walk reads like the reader it mirrors.
class FontFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being [[noreturn]], it lets callers go straight on to use a value, such as the optional in
// TableDirectory::require, without an else branch.
[[noreturn]] void refuse(const std::string& what) {
    throw FontFault(what);
}

std::string number(std::size_t value) {
    return std::to_string(value);
}

using bytes::tagName;
using bytes::tagOf;

// A view into one named part of the file (a table, a glyph), from `start` to the part's end.
// Every read is checked against the part's end; positions in messages count from its start.
class Span {
public:
    // Keeps the pointer without owning the bytes, so the buffer must outlive this view and the
    // views made from it.
    Span(const std::uint8_t* part, std::size_t partSize, std::string name)
        : part_(part), partSize_(partSize), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Bytes from this view's start to the part's end.
    std::size_t size() const { return partSize_ - start_; }

    // Compares by subtraction because at + length could wrap for huge values taken from a file.
    // With partSize_ 10 and start_ 4, size() is 6: need(4, 2) passes, need(5, 2) is refused since
    // 1 byte is left, and the message names byte 9. A length of 0 passes up to and including the
    // end.
    void need(std::size_t at, std::size_t length) const {
        if (at > size() || length > size() - at) {
            refuse(name_ + ": " + number(length) + " bytes at byte " + number(start_ + at) +
                   " run past its end at byte " + number(partSize_));
        }
    }
    std::uint8_t u8(std::size_t at) const {
        need(at, 1);
        return part_[start_ + at];
    }
    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return bytes::bigEndian16(std::span(part_, partSize_), start_ + at);
    }
    std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        // Two 16-bit reads, high half first. Each is checked, so a value cut off after two bytes
        // is still refused.
        return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
    }
    // The same part seen from `at` on.
    Span from(std::size_t at) const {
        // Allows a view that starts exactly at the end: it is empty, and the first read through it
        // is refused.
        need(at, 0);
        Span view = *this;
        view.start_ += at;
        return view;
    }
    // `length` bytes from `at` as a part of their own.
    Span part(std::size_t at, std::size_t length, std::string name) const {
        need(at, length);
        // Unlike from, this sets a new end as well as a new start, so a read cannot stray into the
        // neighbouring table or glyph.
        return Span(part_ + start_ + at, length, std::move(name));
    }

private:
    const std::uint8_t* part_;
    std::size_t partSize_;
    // Stays at or below partSize_, since from checks before adding; size() relies on this to
    // subtract without wrapping.
    std::size_t start_ = 0;
    std::string name_;
};

// The tables of the font, each checked to lie inside the file. Like stb_truetype, a tag names
// the first table listed under it, and a table at byte 0 counts as absent.
class TableDirectory {
public:
    TableDirectory(const Span& file, std::size_t fontStart) {
        const std::size_t count = file.u16(fontStart + 4);
        // The directory is a 12-byte header and 16 bytes per table: with the font at byte 0, 10
        // tables take 172 bytes. Testing the total first gives one clear message instead of a
        // failed read halfway through.
        if (fontStart + 12 + 16 * count > file.size()) {
            refuse("the table directory lists " + number(count) +
                   " tables, more than the file holds");
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t record = fontStart + 12 + 16 * i;
            const std::uint32_t tag = file.u32(record);
            const std::size_t offset = file.u32(record + 8);
            const std::size_t length = file.u32(record + 12);
            // Table offsets count from the start of the file, also for a font inside a collection,
            // so fontStart is not added. The test comes before the duplicate check, so a repeated
            // tag with bad bounds is refused too.
            if (offset > file.size() || length > file.size() - offset) {
                refuse("the " + tagName(tag) + " table (" + number(length) + " bytes at byte " +
                       number(offset) + ") runs past the end of the file at byte " +
                       number(file.size()));
            }
            if (tables_.contains(tag)) continue;
            std::optional<Span> table;
            if (offset != 0) table = file.part(offset, length, "the " + tagName(tag) + " table");
            // Stored even when it is nullopt: the entry holds the tag's place, so a later record
            // with the same tag cannot stand in for one at byte 0.
            tables_.emplace(tag, table);
        }
    }

    std::optional<Span> find(std::uint32_t tag) const {
        // An unlisted tag and one listed at byte 0 both come back as nullopt, so callers need a
        // single test for absence.
        auto found = tables_.find(tag);
        return found == tables_.end() ? std::nullopt : found->second;
    }
    Span require(std::uint32_t tag) const {
        auto table = find(tag);
        if (!table) refuse("no " + tagName(tag) + " table");
        return *table;
    }

private:
    std::map<std::uint32_t, std::optional<Span>> tables_;
};

// The byte where the font (the first one of a collection) starts, as stb_truetype finds it.
std::size_t fontStart(const Span& file) {
    if (file.size() < 12) refuse("not a TrueType font");
    const std::uint32_t version = file.u32(0);
    if (version == tagOf("ttcf")) {
        const std::uint32_t collection = file.u32(4);
        if (collection != 0x00010000 && collection != 0x00020000) {
            refuse("not a TrueType font: a font collection of unknown version");
        }
        // The count is read as signed, so 0x80000000 or more turns negative and is refused like
        // zero.
        if (static_cast<std::int32_t>(file.u32(8)) < 1) refuse("a font collection with no fonts");
        // The collection's font offsets begin at byte 12, and the first one is followed. Its own
        // 12 header bytes need a check, because the size test above covered just the start of the
        // file.
        const std::size_t start = file.u32(12);
        file.need(start, 12);
        if (file.u32(start) == tagOf("OTTO") || file.u32(start) == tagOf("typ1")) {
            refuse("the collection's first font has no TrueType outlines");
        }
        return start;
    }
    if (version == tagOf("OTTO")) {
        refuse("CFF outlines (an OpenType 'OTTO' font) are not supported: only TrueType outlines");
    }
    if (version == tagOf("typ1")) refuse("Type 1 outlines are not supported: only TrueType");
    if (version != 0x00010000 && version != tagOf("true") && version != 0x31000000) {
        refuse("not a TrueType font");
    }
    return 0;
}

// The character map subtable stb_truetype reads: the last Unicode one listed.
void checkCharacterMap(const Span& cmap) {
    const std::size_t count = cmap.u16(2);
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 4 + 8 * i;
        const std::uint16_t platform = cmap.u16(record);
        const std::uint16_t encoding = cmap.u16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            // There is no break, so a later match overwrites an earlier one: with Unicode maps in
            // records 0 and 2, the one in record 2 is checked.
            chosen = cmap.u32(record + 4);
        }
    }
    if (!chosen) refuse("the 'cmap' table has no Unicode character map");
    const Span map = cmap.from(*chosen);
    const std::uint16_t format = map.u16(0);
    switch (format) {
        case 0:
            // The length at byte 2 includes the 6-byte header. The floor of 6 keeps that header
            // inside the table when the stated length is smaller.
            map.need(0, std::max<std::size_t>(map.u16(2), 6));
            return;
        case 6:
            map.need(10, 2 * std::size_t{map.u16(8)});
            return;
        case 12:
        case 13:
            // Each group takes 12 bytes from byte 16 on, so 3 groups need bytes 16 to 51.
            map.need(16, 12 * std::size_t{map.u32(12)});
            return;
        case 4:
            break;
        default:
            refuse("the 'cmap' table's Unicode map has format " + number(format) +
                   ", which is not read (0, 4, 6, 12 and 13 are)");
    }
    // Format 4: stb_truetype's binary search trusts the search fields to match the segment count.
    const std::size_t segments = map.u16(6) / 2;
    // Has to come before the search fields: power starts at 1, so with no segments the subtraction
    // segments - power would wrap.
    if (segments == 0) refuse("the 'cmap' table's Unicode map has no segments");
    std::size_t power = 1;
    int log = 0;
    // Finds the largest power of two not above the segment count, and its exponent. For 5 segments
    // power is 4 and log is 2, so the three fields must read 8, 2 and 2.
    while (power * 2 <= segments) {
        power *= 2;
        ++log;
    }
    if (map.u16(8) != 2 * power || map.u16(10) != log || map.u16(12) != 2 * (segments - power)) {
        refuse("the 'cmap' table's Unicode map: its search fields do not fit its " +
               number(segments) + " segments");
    }
    // Four arrays of 2 bytes per segment, with 2 bytes of padding after the first: 5 segments need
    // 42 bytes from byte 14.
    map.need(14, 8 * segments + 2);
    for (std::size_t k = 0; k < segments; ++k) {
        const std::uint16_t last = map.u16(14 + 2 * k);
        const std::uint16_t first = map.u16(16 + 2 * segments + 2 * k);
        const std::size_t rangeOffsetAt = 16 + 6 * segments + 2 * k;
        const std::uint16_t rangeOffset = map.u16(rangeOffsetAt);
        // With a range offset of 0 the glyph number comes from arithmetic alone, without a further
        // read. Any other offset counts from its own position in the table: for characters 65 to
        // 90 the last glyph number lies 50 bytes past the first.
        if (rangeOffset != 0 && first <= last) {
            // The glyph of the segment's last character lies furthest on.
            map.need(rangeOffsetAt + rangeOffset + 2 * static_cast<std::size_t>(last - first), 2);
        }
    }
}

void checkLegacyKerning(const Span& kern) {
    // Only the first subtable matters: one must be listed and its coverage word must be 1. Its
    // 6-byte pairs then follow from byte 18, as many as byte 10 counts.
    if (kern.u16(2) < 1 || kern.u16(8) != 1) return;  // stb_truetype reads no further
    kern.need(18, 6 * std::size_t{kern.u16(10)});
}

// How many coverage indices a coverage table hands out (stb_truetype reads pair data for each).
std::size_t coverageCount(const Span& coverage) {
    const std::uint16_t format = coverage.u16(0);
    if (format == 1) {
        const std::size_t glyphs = coverage.u16(2);
        coverage.need(4, 2 * glyphs);
        return glyphs;
    }
    // An unknown format covers nothing, and the caller skips the subtable on 0.
    if (format != 2) return 0;
    const std::size_t ranges = coverage.u16(2);
    coverage.need(4, 6 * ranges);
    std::size_t count = 0;
    for (std::size_t r = 0; r < ranges; ++r) {
        const std::uint16_t first = coverage.u16(4 + 6 * r);
        const std::uint16_t last = coverage.u16(6 + 6 * r);
        if (first <= last) {
            // Takes the highest index a range reaches, not the sum of the lengths, since each
            // range states its own first index: glyphs 10 to 14 starting at index 3 give 3 + 4 + 1
            // = 8.
            count = std::max(count,
                             coverage.u16(8 + 6 * r) + static_cast<std::size_t>(last - first) + 1u);
        }
    }
    return count;
}

// Format 1 lists a 2-byte class per glyph from byte 6, format 2 has 6-byte ranges from byte 4. For
// another format just the format word has to lie in the table.
void checkClassDefinition(const Span& classes) {
    const std::uint16_t format = classes.u16(0);
    if (format == 1) classes.need(6, 2 * std::size_t{classes.u16(4)});
    if (format == 2) classes.need(4, 6 * std::size_t{classes.u16(2)});
}

// The pair adjustments stb_truetype reads for kerning (lookups of type 2, horizontal advances).
void checkPairPositioning(const Span& gpos) {
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return;  // a version stb_truetype skips
    const Span lookups = gpos.from(gpos.u16(8));
    const std::size_t lookupCount = lookups.u16(0);
    for (std::size_t i = 0; i < lookupCount; ++i) {
        // Offsets are relative to the structure that holds them: a lookup to the lookup list, a
        // subtable to its lookup, coverage and pair sets to their subtable. Chained from calls
        // follow that nesting while the bound stays the end of the whole table.
        const Span lookup = lookups.from(lookups.u16(2 + 2 * i));
        const std::size_t subtables = lookup.u16(4);
        if (lookup.u16(0) != 2) continue;
        for (std::size_t s = 0; s < subtables; ++s) {
            const Span pairs = lookup.from(lookup.u16(6 + 2 * s));
            const std::uint16_t format = pairs.u16(0);
            const std::size_t covered = coverageCount(pairs.from(pairs.u16(2)));
            if (covered == 0 || (format != 1 && format != 2)) continue;
            // Value format 4 for the first glyph and 0 for the second mean a single 2-byte advance
            // per pair. The record sizes below hold for that case alone.
            if (pairs.u16(4) != 4 || pairs.u16(6) != 0) continue;
            if (format == 1) {
                const std::size_t pairSets = pairs.u16(8);
                for (std::size_t c = 0; c < covered; ++c) {
                    const Span set = pairs.from(pairs.u16(10 + 2 * c));
                    const std::size_t values = set.u16(0);
                    // The set's count is read for each covered glyph, even past pairSets, but its
                    // records are required only below that. A record takes 4 bytes: the second
                    // glyph and the advance.
                    if (c < pairSets) set.need(2, 4 * values);
                }
            } else {
                checkClassDefinition(pairs.from(pairs.u16(8)));
                checkClassDefinition(pairs.from(pairs.u16(10)));
                // A matrix with one 2-byte advance for each pair of classes: 3 by 4 classes need
                // 24 bytes.
                pairs.need(16, 2 * std::size_t{pairs.u16(12)} * pairs.u16(14));
            }
        }
    }
}

// Glyph outlines, as stb_truetype builds them: simple glyphs from their points, composite ones
// from their components, each moved and scaled.
class Outlines {
public:
    Outlines(const Span& glyf, const Span& loca, bool longOffsets, std::size_t glyphCount)
        : outlines_(glyphCount) {
        const std::size_t entry = longOffsets ? 4 : 2;
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        // 100 glyphs with 2-byte entries need 202 bytes.
        if (loca.size() < (glyphCount + 1) * entry) {
            refuse("the 'loca' table holds " + number(loca.size() / entry) +
                   " glyph offsets, fewer than the font's " + number(glyphCount) + " glyphs need");
        }
        auto offset = [&](std::size_t glyph) -> std::size_t {
            // Short offsets are stored halved: an entry of 50 means byte 100.
            return longOffsets ? loca.u32(glyph * 4) : 2 * std::size_t{loca.u16(glyph * 2)};
        };
        // Lives outside the loop so that readSimple reuses one buffer for all glyphs.
        std::vector<std::uint8_t> flags;
        for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) {
            const std::size_t start = offset(glyph);
            const std::size_t end = offset(glyph + 1);
            if (end < start || end > glyf.size()) {
                refuse("the 'loca' table: glyph " + number(glyph) + " runs from byte " +
                       number(start) + " to " + number(end) + ", outside the 'glyf' table's " +
                       number(glyf.size()) + " bytes");
            }
            if (start == end) continue;  // no outline
            const Span data =
                glyf.part(start, end - start, "the 'glyf' table, glyph " + number(glyph));
            data.need(0, 10);  // the contour count and the box
            const int contours = data.s16(0);
            // A glyph with zero contours matches neither case and keeps the default outline
            // without points.
            if (contours > 0) readSimple(data, contours, outlines_[glyph], flags);
            if (contours < 0) readComposite(data, outlines_[glyph]);
        }
        // A second pass, since a component may name a glyph with a higher number that the first
        // pass had not read yet.
        for (std::size_t glyph = 0; glyph < glyphCount; ++glyph) resolve(glyph, 0);
    }

private:
    static constexpr std::uint32_t kMostPoints = 65535;  // TrueType numbers points with 16 bits
    // Coordinates a glyph's outline holds (16-bit); a transformed component must stay inside.
    static constexpr double kCoordinateLimit = 32767.0;

    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;  // holds 0: lines keep a (0, 0) control
    };
    struct Component {
        std::uint16_t glyph;
        std::array<float, 6> matrix;  // as stb_truetype applies it: x' = m (a x + c y + e), ...
    };
    struct Outline {
        enum class State : std::uint8_t { Unresolved, Resolving, Resolved };
        State state = State::Unresolved;
        bool composite = false;
        // For a composite, this and the box stay at zero until resolve has gone through its
        // components.
        std::uint32_t points = 0;
        Box box;
        std::vector<Component> components;
    };

    // Follows the file order: contour ends, instructions, flags, x values, y values. The later
    // parts have no stated position, so `at` must advance exactly as the data does.
    static void readSimple(const Span& data, int contours, Outline& outline,
                           std::vector<std::uint8_t>& flags) {
        const std::size_t ends = 10;
        std::size_t previousEnd = 0;
        for (int c = 0; c < contours; ++c) {
            const std::size_t end = data.u16(ends + 2 * static_cast<std::size_t>(c));
            // Strictly rising ends give each contour at least one point and make the last end the
            // highest, which the point count relies on.
            if (c > 0 && end <= previousEnd) {
                refuse(data.name() + ": its contours' end points do not rise");
            }
            previousEnd = end;
        }
        const std::size_t points = previousEnd + 1;
        const std::size_t contourBytes = 2 * static_cast<std::size_t>(contours);
        // Steps over the glyph's instructions: with 2 contours their length sits at byte 14, and
        // if it is 30 the flags start at byte 46.
        std::size_t at = ends + contourBytes + 2 + data.u16(ends + contourBytes);

        flags.assign(points, 0);
        std::uint8_t flag = 0;
        unsigned repeats = 0;
        for (std::size_t i = 0; i < points; ++i) {
            if (repeats == 0) {
                flag = data.u8(at++);
                // The next byte says how many further points share this flag: a repeat of 3 covers
                // 4 points.
                if (flag & 8) repeats = data.u8(at++);
            } else {
                --repeats;
            }
            flags[i] = flag;
        }
        // A contour starting off the curve makes stb_truetype look at the point after it.
        for (int c = 0; c < contours; ++c) {
            const std::size_t end = data.u16(ends + 2 * static_cast<std::size_t>(c));
            // A contour starts one past the previous end: with ends 3 and 4 the second contour is
            // point 4 alone.
            const std::size_t first = c == 0 ? 0 : data.u16(ends + 2 * (c - 1u)) + 1u;
            if (first == end && !(flags[first] & 1)) {
                refuse(data.name() + ": contour " + number(static_cast<std::size_t>(c)) +
                       " is a single point off the curve");
            }
        }
        Box box;
        auto readAxis = [&](std::uint8_t shortBit, std::uint8_t sameBit, double& least,
                            double& most) {
            std::int32_t value = 0;
            for (std::size_t i = 0; i < points; ++i) {
                // With the short bit, one byte follows and the other bit is its sign: a byte of 10
                // with that bit clear moves by -10. Without it, the other bit means the coordinate
                // repeats and takes no bytes; otherwise a signed 16-bit delta follows.
                if (flags[i] & shortBit) {
                    const std::int32_t delta = data.u8(at++);
                    value += (flags[i] & sameBit) ? delta : -delta;
                } else if (!(flags[i] & sameBit)) {
                    value += data.s16(at);
                    at += 2;
                }
                // The sum can leave the 16-bit range and wraps when stored, so 32767 + 1 counts as
                // -32768 in the box.
                const double stored = static_cast<std::int16_t>(value);  // as stb keeps it
                least = std::min(least, stored);
                most = std::max(most, stored);
            }
        };
        // The x values of all points come before the y values, and `at` carries on from one call
        // to the next, so the order of these two calls matters.
        readAxis(2, 16, box.minX, box.maxX);
        readAxis(4, 32, box.minY, box.maxY);
        outline.points = static_cast<std::uint32_t>(points);
        outline.box = box;
    }

    static void readComposite(const Span& data, Outline& outline) {
        outline.composite = true;
        std::size_t at = 10;
        // Ends at a clear continuation bit or at a refused read, since each turn moves `at` on by
        // at least 6 bytes within a glyph of fixed length.
        for (bool more = true; more;) {
            const std::uint16_t flags = data.u16(at);
            // Begins with the identity matrix, so a component that states no scale is only
            // shifted.
            Component component{data.u16(at + 2), {1, 0, 0, 1, 0, 0}};
            at += 4;
            if (!(flags & 2)) {
                refuse(data.name() + ": component " + number(outline.components.size()) +
                       " is placed by matching points, which is not supported");
            }
            if (flags & 1) {
                component.matrix[4] = data.s16(at);
                component.matrix[5] = data.s16(at + 2);
                at += 4;
            } else {
                // Byte offsets are signed: 0xF6 must become -10, not 246.
                component.matrix[4] = static_cast<std::int8_t>(data.u8(at));
                component.matrix[5] = static_cast<std::int8_t>(data.u8(at + 1));
                at += 2;
            }
            // Signed fixed point with 14 fraction bits: 24576 gives 1.5 and -8192 gives -0.5.
            auto f2dot14 = [&](std::size_t where) { return data.s16(where) / 16384.0f; };
            // One scale form at most is read: a factor for both axes, a factor for each axis, or a
            // full 2 by 2 matrix. `at` must pass exactly that many bytes to reach the next
            // component.
            if (flags & (1 << 3)) {
                component.matrix[0] = component.matrix[3] = f2dot14(at);
                at += 2;
            } else if (flags & (1 << 6)) {
                component.matrix[0] = f2dot14(at);
                component.matrix[3] = f2dot14(at + 2);
                at += 4;
            } else if (flags & (1 << 7)) {
                for (std::size_t k = 0; k < 4; ++k) component.matrix[k] = f2dot14(at + 2 * k);
                at += 8;
            }
            outline.components.push_back(component);
            more = flags & (1 << 5);
        }
    }

    // Follows a glyph's components down, checking what stb_truetype's recursion would meet.
    const Outline& resolve(std::size_t glyph, int depth) {
        // Static because a reference to it is returned. Its zero points make the caller skip the
        // component.
        static const Outline kEmpty;
        if (glyph >= outlines_.size()) return kEmpty;  // stb_truetype draws nothing for it
        // This reference stays valid through the recursion, since outlines_ gets its size in the
        // constructor and does not grow.
        Outline& outline = outlines_[glyph];
        if (outline.state == Outline::State::Resolved) return outline;
        const std::string name = "the 'glyf' table, glyph " + number(glyph);
        if (outline.state == Outline::State::Resolving) {
            refuse(name + ": its components lead back to itself");
        }
        if (depth > kMostComponentDepth) {
            refuse(name + ": components nest more than " +
                   number(static_cast<std::size_t>(kMostComponentDepth)) + " deep");
        }
        // Set before going down so that a loop is noticed: if glyph 5 uses 7 and 7 uses 5, the
        // second visit to 5 finds Resolving and refuses instead of recursing on.
        outline.state = Outline::State::Resolving;
        // Simple glyphs skip this, as readSimple has already filled in their points and box.
        if (outline.composite) {
            std::uint32_t points = 0;
            Box box;
            for (const Component& component : outline.components) {
                const Outline& part = resolve(component.glyph, depth + 1);
                if (part.points == 0) continue;
                // Points count once per use: a part of 40 points used twice adds 80. Testing after
                // each addition keeps the 32-bit sum from wrapping.
                points += part.points;
                if (points > kMostPoints) {
                    refuse(name + ": more than " + number(kMostPoints) +
                           " points with its components");
                }
                include(box, moved(part.box, component.matrix, name));
            }
            outline.points = points;
            outline.box = box;
        }
        outline.state = Outline::State::Resolved;
        return outline;
    }

    // The box of a component's outline after stb_truetype's transform, which must stay within
    // 16-bit coordinates (a float beyond them does not convert).
    static Box moved(const Box& box, const std::array<float, 6>& m, const std::string& name) {
        // These lengths multiply the whole sum, offset included: with a plain scale of 0.5 and an
        // offset of 20, x = 100 becomes 0.5 * (50 + 20) = 35.
        const double xScale = std::sqrt(double{m[0]} * m[0] + double{m[1]} * m[1]);
        const double yScale = std::sqrt(double{m[2]} * m[2] + double{m[3]} * m[3]);
        // Starts inside out, so the first corner replaces each side.
        Box result{kCoordinateLimit, kCoordinateLimit, -kCoordinateLimit, -kCoordinateLimit};
        // Before the scale and offset the sums are linear in x and y, so the extremes of the moved
        // box lie at its four corners.
        for (const double x : {box.minX, box.maxX}) {
            for (const double y : {box.minY, box.maxY}) {
                const double mx = xScale * (m[0] * x + m[2] * y + m[4]);
                const double my = yScale * (m[1] * x + m[3] * y + m[5]);
                if (!(std::abs(mx) < kCoordinateLimit && std::abs(my) < kCoordinateLimit)) {
                    refuse(name + ": a component is moved beyond the coordinates a glyph holds");
                }
                // One unit wider: floats round where this sum does not.
                result.minX = std::min(result.minX, std::floor(mx) - 1);
                // For mx = 35 the box reaches from 34 to 36.
                result.maxX = std::max(result.maxX, std::ceil(mx) + 1);
                result.minY = std::min(result.minY, std::floor(my) - 1);
                result.maxY = std::max(result.maxY, std::ceil(my) + 1);
            }
        }
        return result;
    }

    // Grows the box to cover the part as well. A composite's box starts at zero on each side, so
    // it still holds 0 afterwards.
    static void include(Box& box, const Box& part) {
        box.minX = std::min(box.minX, part.minX);
        box.minY = std::min(box.minY, part.minY);
        box.maxX = std::max(box.maxX, part.maxX);
        box.maxY = std::max(box.maxY, part.maxY);
    }

    std::vector<Outline> outlines_;
};

void checkFont(const Span& file) {
    // stb_truetype keeps file positions as int, so bytes beyond this size could not be addressed.
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        refuse("larger than the 2 GB a font may be");
    }
    const TableDirectory tables(file, fontStart(file));

    const Span head = tables.require(tagOf("head"));
    head.need(0, 54);
    const std::uint16_t unitsPerEm = head.u16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) {
        refuse("the 'head' table's units per em are " + number(unitsPerEm) +
               " (16 to 16384 expected)");
    }
    const std::uint16_t locaFormat = head.u16(50);
    if (locaFormat > 1) {
        refuse("the 'head' table's glyph offset format is " + number(locaFormat) +
               " (0 or 1 expected)");
    }
    const std::size_t glyphs = tables.require(tagOf("maxp")).u16(4);
    if (glyphs == 0) refuse("the 'maxp' table counts no glyphs");

    const Span hhea = tables.require(tagOf("hhea"));
    hhea.need(0, 36);
    const std::size_t longMetrics = hhea.u16(34);
    if (longMetrics == 0) refuse("the 'hhea' table counts no horizontal metrics");
    const Span hmtx = tables.require(tagOf("hmtx"));
    // The first longMetrics entries take 4 bytes, advance and side bearing; glyphs after them have
    // a 2-byte bearing only. 10 glyphs with 4 long metrics need 16 + 12 = 28 bytes. The condition
    // keeps the subtraction from wrapping when there are more metrics than glyphs.
    const std::size_t metricBytes =
        4 * longMetrics + 2 * (glyphs > longMetrics ? glyphs - longMetrics : 0);
    if (hmtx.size() < metricBytes) {
        refuse("the 'hmtx' table holds " + number(hmtx.size()) + " bytes, fewer than the " +
               number(metricBytes) + " its " + number(glyphs) + " glyphs need");
    }

    checkCharacterMap(tables.require(tagOf("cmap")));

    // Tested before require is used, so that a font with CFF outlines gets a message naming the
    // cause instead of a missing table.
    if (!tables.find(tagOf("glyf"))) {
        if (tables.find(tagOf("CFF "))) {
            refuse("CFF outlines are not supported: only TrueType outlines");
        }
        refuse("no 'glyf' table");
    }
    // The temporary exists for the checks in its constructor and is dropped at once; nothing of
    // the outlines is kept.
    Outlines(tables.require(tagOf("glyf")), tables.require(tagOf("loca")), locaFormat == 1, glyphs);

    // stb_truetype kerns from 'GPOS' when the font has one, else from 'kern'.
    if (const auto gpos = tables.find(tagOf("GPOS"))) {
        checkPairPositioning(*gpos);
    } else if (const auto kern = tables.find(tagOf("kern"))) {
        checkLegacyKerning(*kern);
    }
}

}  // namespace

std::string trueTypeProblem(std::span<const std::uint8_t> file) {
    try {
        // Only FontFault becomes a message. Other exceptions, such as a failed allocation, pass on
        // to the caller.
        checkFont(Span(file.data(), file.size(), "the file"));
    } catch (const FontFault& fault) {
        return fault.what();
    }
    return {};
}

}  // namespace kiln::ui
