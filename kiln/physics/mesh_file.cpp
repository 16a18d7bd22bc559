/*
 * Turns OBJ text into an indexed triangle list in one pass, line by line. Faces look up the
 * vertices gathered so far, so a vertex must come before the faces that use it, and the first bad
 * line ends the parse without a mesh.
 */
#include "kiln/physics/mesh_file.h"

#include <sstream>

namespace kiln {

std::shared_ptr<const TriangleMesh> parseMeshText(std::string_view text, std::string& error) {
    std::istringstream in{std::string(text)};
    auto mesh = std::make_shared<TriangleMesh>();
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            glm::vec3 v;
            if (!(words >> v.x >> v.y >> v.z)) {
                error = "line " + std::to_string(lineNumber) + ": a vertex needs three numbers";
                return nullptr;
            }
            mesh->vertices.push_back(v);
        } else if (kind == "f") {
            std::vector<std::uint32_t> corners;
            std::string corner;
            while (words >> corner) {
                // "7", "7/2" or "7/2/5": the vertex is the first number; negative counts back.
                long index = 0;
                try {
                    index = std::stol(corner.substr(0, corner.find('/')));
                } catch (const std::exception&) {
                    error =
                        "line " + std::to_string(lineNumber) + ": bad face corner '" + corner + "'";
                    return nullptr;
                }
                long count = static_cast<long>(mesh->vertices.size());
                // Turns a 1-based or backward index into a 0-based one. With 4 vertices read, 2
                // becomes 1 and -1 becomes 3, while 5 becomes 4 and -5 becomes -1, both outside 0
                // to 3 and refused.
                long resolved = index > 0 ? index - 1 : count + index;
                if (index == 0 || resolved < 0 || resolved >= count) {
                    error = "line " + std::to_string(lineNumber) + ": face corner " + corner +
                            " names no vertex read so far";
                    return nullptr;
                }
                corners.push_back(static_cast<std::uint32_t>(resolved));
            }
            // Four corners 0 1 2 3 give the triangles 0 1 2 and 0 2 3. A face with fewer than
            // three corners adds nothing.
            for (std::size_t i = 2; i < corners.size(); ++i) {
                mesh->indices.insert(mesh->indices.end(), {corners[0], corners[i - 1], corners[i]});
            }
        }
    }
    if (mesh->indices.empty()) {
        error = "has no faces";
        return nullptr;
    }
    return mesh;
}

}  // namespace kiln
