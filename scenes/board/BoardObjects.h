#pragma once
class SceneObject;

// Dresses the game scene's board and backdrop objects: the board's mesh, renderer, rim collider,
// wall helper and colours, the backdrop quad and its gradient; registers the zone template.
void BuildBoardObjects(SceneObject* board, SceneObject* background);
