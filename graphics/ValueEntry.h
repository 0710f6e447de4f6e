#pragma once

#include "framework/IParameter.h"

// The rules of typed value entry that need no window: which characters an entry box takes,
// and what value a committed text stands for.

// Whether an entry box takes the typed character ch (a byte value). Backspace (8) always
// passes, and so does everything when the box has no parameter. For a KindDouble parameter
// only digits, '+', '-' and '.' pass; for every other kind only digits, '+' and '-'.
bool EntryAcceptsCharacter(const IParameter* parameter, int ch);

// The decimal number at the start of text, as the C library reads one: leading white space,
// an optional sign, digits with at most one '.', no exponent (the box takes no letters).
// 0 when the text starts with no number; a number too large for a double is +-HUGE_VAL.
// Independent of the process's locale.
double LeadingNumber(const char* text);

// The plain value a committed entry text stands for: for KindBool and KindEnum the value of the
// value text that equals it (0 when none does); for every other kind its leading number,
// negated when the parameter shows its values negated.
double EntryTextValue(const IParameter& parameter, const char* text);
