/*
 * Covers the element's local rectangle with one quad, mapping uvRect onto its corners.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

void RawImage::PopulateMesh(UiMesh& mesh) {
    Rect r = rectTransform()->rect();
    mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uvRect.xMin(), uvRect.yMin(), uvRect.xMax(),
                 uvRect.yMax(), drawColor());
}
