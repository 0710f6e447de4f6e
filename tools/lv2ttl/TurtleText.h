#pragma once

#include <string>

// Pieces of Turtle text for the bundle's description.

// A quoted string literal ("...", with quotes and backslashes escaped).
std::string TurtleString(const std::string& text);
// A name usable as an LV2 port symbol and in a URI: letters and digits kept (lower case), every
// run of other characters one '_', none at either end; "" becomes "_".
std::string TurtleSymbol(const std::string& text);
// A decimal literal that reads back as exactly `value` (shortest round trip, always with a point
// or an exponent, so that it is a decimal or double rather than an integer).
std::string TurtleNumber(double value);
// The units extension's unit for a parameter's unit label ("ms", "%", "Hz", "dB", "s"), or a unit
// of its own that shows the label.
std::string TurtleUnit(const std::string& label);
