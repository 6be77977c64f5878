#pragma once

#include "store/Password.h"

// The links of a protected file are enciphered with its key while the command runs only.
struct ForgetKey
{
    ForgetKey() = default;
    ~ForgetKey() { EncodeData->Clear(); }
    ForgetKey(const ForgetKey&) = delete;
    ForgetKey& operator=(const ForgetKey&) = delete;
};
