// Directional light, ambient and the shadow map, shared by the lit and glass fragment shaders.
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;    // the way the light travels
uniform vec3 u_lightColor;  // colour times intensity
uniform vec3 u_ambient;
uniform sampler2DShadow u_shadowMap;
uniform int u_shadowsOn;
uniform float u_shadowTexel;
uniform float u_shadowStrength;  // set by every pass (the light's, 0.75 by default)

float shadowFactor(vec4 lightPos, vec3 n) {
    if (u_shadowsOn == 0) return 1.0;
    vec3 p = lightPos.xyz / lightPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -u_lightDir), 0.0, 1.0);
    float bias = 0.0008 + 0.003 * slope;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel * 1.5, p.z - bias));
        }
    }
    return mix(1.0, lit / 9.0, u_shadowStrength);
}
