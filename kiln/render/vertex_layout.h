// Private to the renderer: the attribute slots shared by the mesh vertex arrays and the shaders
// (the shaders bind the same numbers with layout(location = N)).
#pragma once

namespace kiln::attrib {

enum : unsigned {
    Position = 0,
    Normal = 1,
    Uv = 2,
    // Per instance: the world matrix takes four consecutive slots, then a colour.
    InstanceWorld = 3,
    InstanceColor = 7,
};

}  // namespace kiln::attrib
