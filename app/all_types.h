// Registers every component type the scene files may name, engine and game alike.
#pragma once

void registerAllTypes();
