#include "shop/OutOfCoinPopUp.h"

// Everything it does so far comes from BackKeyLayer; the popup's own
// buttons arrive with the coin economy.
