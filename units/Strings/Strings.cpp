/*
 * Passes the constant's address to the runtime, which picks the variant.
 */
#include "units/Strings/Strings.h"

namespace Strings {

XString Text(const XVariant<XStringConst>& constant) { return EwGetVariantOfString(&constant); }

}  // namespace Strings
