#include "game/tuning/inf_list.h"

// The two element types in use are compiled once here.
template class InfList<int>;
template class InfList<float>;
