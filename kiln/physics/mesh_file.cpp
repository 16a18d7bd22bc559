/*
 * Turns OBJ text into one indexed triangle list in a single pass, line by line. Faces may name
 * only vertices from earlier lines, since each corner is checked against the count read so far.
 * The first bad line ends the parse with no mesh; other kinds of line are skipped.
 */
#include "kiln/physics/mesh_file.h"

#include <charconv>
#include <sstream>

namespace kiln {

std::shared_ptr<const TriangleMesh> parseMeshText(std::string_view text,
                                                  const std::string& sourceName,
                                                  std::string& error) {
    std::istringstream in{std::string(text)};
    auto mesh = std::make_shared<TriangleMesh>();
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& problem) {
        error = sourceName + ":" + std::to_string(lineNumber) + ": " + problem;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            glm::vec3 v;
            if (!(words >> v.x >> v.y >> v.z)) return fail("a vertex needs three numbers");
            mesh->vertices.push_back(v);
        } else if (kind == "f") {
            std::vector<std::uint32_t> corners;
            std::string corner;
            while (words >> corner) {
                // "7", "7/2" or "7/2/5": the vertex is the first number; negative counts back.
                const std::string vertex = corner.substr(0, corner.find('/'));
                long index = 0;
                const auto [end, fault] =
                    std::from_chars(vertex.data(), vertex.data() + vertex.size(), index);
                // from_chars stops at the first character that is not part of the number, so the
                // end is compared too: "7x" parses as 7 yet is refused.
                if (fault != std::errc() || end != vertex.data() + vertex.size()) {
                    return fail("bad face corner '" + corner + "'");
                }
                const long count = static_cast<long>(mesh->vertices.size());
                // With 8 vertices read, "8" and "-1" both give 7, the last one; "9" gives 8 and
                // "-9" gives -1, both refused below.
                const long resolved = index > 0 ? index - 1 : count + index;
                if (index == 0 || resolved < 0 || resolved >= count) {
                    return fail("face corner " + corner + " names no vertex read so far");
                }
                corners.push_back(static_cast<std::uint32_t>(resolved));
            }
            if (corners.size() < 3) return fail("a face needs at least three corners");
            // A fan around the first corner: corners 4, 5, 6, 7 give (4, 5, 6) and (4, 6, 7), so n
            // corners make n - 2 triangles.
            for (std::size_t i = 2; i < corners.size(); ++i) {
                mesh->indices.insert(mesh->indices.end(), {corners[0], corners[i - 1], corners[i]});
            }
        }
    }
    if (mesh->indices.empty()) {
        lineNumber = 0;
        return fail("has no faces");
    }
    return mesh;
}

}  // namespace kiln
