/*
 * Checks only face and height; style, angles and quality never make a request invalid.
 */
#include "platform/kit/KIT_FontRequest.h"

bool KIT_FontRequestIsValid(const KIT_FontRequest& request) {
  if (request.face.size() > 31 || request.face.find('\0') != std::string::npos)
    return false;
  return request.height >= -KIT_FontMaxHeight && request.height <= KIT_FontMaxHeight;
}
