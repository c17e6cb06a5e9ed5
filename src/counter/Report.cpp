/*
 * Two view methods with empty bodies: calling them changes nothing.
 */
#include "view/PocopocoView.h"

void CPocopocoView::OnShowEnterCount() {}
void CPocopocoView::RefreshCountReport() {}
