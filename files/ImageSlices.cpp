/*
 * Maps banks 0-5 to slots 0-5 and 17-23 to 6-12; others give -1.
 */
#include "files/ImageSlices.h"

namespace Z6200
{
int ImageSlotOfBank(int bank)
{
    if (bank >= 0 && bank <= 5)
        return bank;
    if (bank >= 17 && bank <= 23)
        return bank - 11;
    return -1;
}
} // namespace Z6200
