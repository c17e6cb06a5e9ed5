#include "view/PocopocoView.h"

void CPocopocoView::OnChooseDictionary() {}
void CPocopocoView::OnShowCurrentDictionary() {}
void CPocopocoView::OnClearList() {}
void CPocopocoView::OnShowManual() {}
void CPocopocoView::OfferDictionarySave() {}
void CPocopocoView::SaveDictionary() {}
