/*
 * Turns OBJ text into an indexed triangle mesh in one pass over its lines. Positions, texture
 * coordinates and normals collect in three lists; a face line resolves its corners against what
 * those lists hold so far, builds or reuses a vertex per corner and appends triangles. Cursor
 * splits a line into words, parseFloat and parseIndex insist that the whole word is a number, and
 * resolve checks an index against its list. The first bad line ends the parse with nullptr and a
 * message, so a partial mesh never gets out.
 */
#include "kiln/render/obj_loader.h"

#include <charconv>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>
#include <vector>

#include "kiln/base/log.h"

namespace kiln {

namespace {

// Reads one line word by word. It only views the text, so the text must outlive both the cursor
// and the words it returns.
struct Cursor {
    std::string_view rest;

    void skipSpace() {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
    }
    // An empty result means the line has ended; the face loop stops on it, and parseFloat refuses
    // it as a missing number.
    std::string_view word() {
        skipSpace();
        std::size_t n = 0;
        while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
        std::string_view w = rest.substr(0, n);
        rest.remove_prefix(n);
        return w;
    }
};

// The test on ptr refuses trailing characters, so "1.5x" fails instead of reading as 1.5.
// from_chars ignores the locale and accepts no leading plus sign.
bool parseFloat(std::string_view w, float& out) {
    if (w.empty()) return false;
    const char* end = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Zero is refused here because OBJ counts from 1, which leaves resolve with only positive and
// from-the-end indices.
bool parseIndex(std::string_view w, long& out) {
    if (w.empty()) return false;
    const char* end = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data(), end, out);
    return ec == std::errc() && ptr == end && out != 0;
}

// Resolves a 1-based (or negative, from the end) OBJ index into a 0-based one.
bool resolve(long index, std::size_t count, std::size_t& out) {
    const long n = static_cast<long>(count);
    // With a count of 8, the indices 8 and -1 both give 7, while 9 gives 8 and -9 gives -1, which
    // the range test below refuses.
    const long i = index > 0 ? index - 1 : n + index;
    if (i < 0 || i >= n) return false;
    out = static_cast<std::size_t>(i);
    return true;
}

}  // namespace

std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName,
                               std::string& error) {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Identical position/uv/normal triples share one vertex.
    std::map<std::tuple<std::size_t, std::size_t, std::size_t>, std::uint32_t> unique;
    // Stands for a part the corner left out. It is kept in the key, so one position with and
    // without a texture coordinate makes two vertices.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    constexpr const char* kPartNames[] = {"vertex", "texture coordinate", "normal"};

    int lineNumber = 0;
    auto fail = [&](const std::string& problem) {
        error = sourceName + ":" + std::to_string(lineNumber) + ": " + problem;
        return nullptr;
    };

    while (!text.empty()) {
        ++lineNumber;
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline empties the text, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        Cursor c{line};
        const std::string_view kind = c.word();
        if (kind.empty()) continue;

        if (kind == "v" || kind == "vn" || kind == "vt") {
            const int wanted = kind == "vt" ? 2 : 3;
            float value[3] = {0, 0, 0};
            for (int i = 0; i < wanted; ++i) {
                if (!parseFloat(c.word(), value[i])) {
                    return fail("expected " + std::to_string(wanted) + " numbers after '" +
                                std::string(kind) + "'");
                }
            }
            if (kind == "v") positions.emplace_back(value[0], value[1], value[2]);
            if (kind == "vn") normals.emplace_back(value[0], value[1], value[2]);
            if (kind == "vt") uvs.emplace_back(value[0], value[1]);
        } else if (kind == "f") {
            std::vector<std::uint32_t> face;
            std::vector<std::uint32_t> withoutNormal;
            for (std::string_view w = c.word(); !w.empty(); w = c.word()) {
                std::size_t ref[3] = {kNone, kNone, kNone};
                // These are the sizes at this point in the text: a face can refer only to data
                // above it, and -1 is the latest entry so far.
                const std::vector<std::size_t> counts = {positions.size(), uvs.size(),
                                                         normals.size()};
                // For "5//3" the parts are "5", nothing and "3", so the texture coordinate stays
                // kNone; a plain "5" leaves w empty and ends the loop after one part. Only a
                // missing position is an error.
                for (int part = 0; part < 3 && !w.empty(); ++part) {
                    const std::size_t slash = w.find('/');
                    const std::string_view item = w.substr(0, slash);
                    w = slash == std::string_view::npos ? std::string_view{} : w.substr(slash + 1);
                    if (item.empty() && part > 0) continue;
                    long index = 0;
                    if (!parseIndex(item, index) ||
                        !resolve(index, counts[static_cast<std::size_t>(part)], ref[part])) {
                        return fail("face refers to a missing " + std::string(kPartNames[part]) +
                                    " '" + std::string(item) + "'");
                    }
                }
                const auto key = std::make_tuple(ref[0], ref[1], ref[2]);
                auto it = unique.find(key);
                // A corner without a normal gets a new vertex each time, since its normal will
                // come from this face alone.
                if (it == unique.end() || ref[2] == kNone) {
                    Vertex v;
                    v.position = positions[ref[0]];
                    if (ref[1] != kNone) v.uv = uvs[ref[1]];
                    if (ref[2] != kNone) v.normal = glm::normalize(normals[ref[2]]);
                    const auto id = static_cast<std::uint32_t>(vertices.size());
                    vertices.push_back(v);
                    if (ref[2] != kNone) {
                        unique.emplace(key, id);
                    } else {
                        withoutNormal.push_back(id);
                    }
                    face.push_back(id);
                } else {
                    face.push_back(it->second);
                }
            }
            if (face.size() < 3) return fail("a face needs at least 3 vertices");
            if (!withoutNormal.empty()) {
                // Flat normal from the polygon's first corner. Corners without a normal are
                // never shared between faces, so this touches only this face.
                const glm::vec3 a = vertices[face[0]].position;
                // Corners (0,0,0), (1,0,0), (0,1,0) give +z: the normal points to the side from
                // which the corners run counter-clockwise.
                const glm::vec3 n =
                    glm::cross(vertices[face[1]].position - a, vertices[face[2]].position - a);
                const float len = glm::length(n);
                for (std::uint32_t id : withoutNormal) {
                    // If the first three corners lie on one line the cross product is zero; up is
                    // used instead of dividing by zero.
                    vertices[id].normal = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
                }
            }
            // Four corners give the triangles 0,1,2 and 0,2,3. A fan from the first corner fits
            // convex polygons.
            for (std::size_t i = 1; i + 1 < face.size(); ++i) {
                indices.insert(indices.end(), {face[0], face[i], face[i + 1]});
            }
        }
        // Other statements (o, g, s, usemtl, mtllib, l, p) do not change the shape.
    }
    if (indices.empty()) {
        lineNumber = 0;
        return fail("no faces");
    }
    std::string name = sourceName;
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    return std::make_shared<Mesh>(name, std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName) {
    std::string error;
    auto mesh = parseObj(text, sourceName, error);
    if (!mesh) log::error(error);
    return mesh;
}

}  // namespace kiln
