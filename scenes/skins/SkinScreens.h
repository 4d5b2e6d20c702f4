#pragma once

class UIManager;

// The skin screens' pieces the inventory drives: the skin camera (its own stage far from the
// board, drawn into a picture the pop-ups show), the new-skin pop-up of the menus, the in-match
// banner and the help pop-up. Hands them to the inventory and the screen controller.
void BuildSkinScreens(UIManager* ui);
