/*
 * Gives three view members bodies without effect: two do nothing, the draw returns 0.
 */
#include "view/PocopocoView.h"

void CPocopocoView::BuildPracticeSet() {}
void CPocopocoView::FindStartPosition() {}
int CPocopocoView::DrawRandom() { return 0; }
