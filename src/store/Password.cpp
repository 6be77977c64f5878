#include "store/Password.h"

namespace {
TEncodeObject programPasswordState;
}

TEncodeObject* EncodeData = &programPasswordState;
