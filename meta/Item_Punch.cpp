/*
 * Binds a punch's table row to the shared inventory cell.
 */
#include "meta/Item_Punch.h"

void Item_Punch::SetInfo(const TablePunchInfo& row) {
    PunchInfo = row;
    Show(InventoryRow{row.id, row.image, row.getType, row.priceType, row.price});
}
