#include "view/PocopocoView.h"

void CPocopocoView::OnDestroy() {}
