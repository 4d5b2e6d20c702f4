#pragma once
#include <string>
#include <vector>

// The skin model templates, one per catalogue skin, registered under the names the catalogue
// data uses ("SKIN_DUCK", ...). "CUBE" is the participants' plain cube.
void RegisterSkinModels();
// Names of the registered skin model templates, in the order they were authored.
const std::vector<std::string>& SkinModelNames();
