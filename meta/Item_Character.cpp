/*
 * Binds a character's table row to the shared inventory cell.
 */
#include "meta/Item_Character.h"

void Item_Character::SetInfo(const TableChInfo& row) {
    chInfo = row;
    Show(InventoryRow{row.id, row.image, row.getType, row.priceType, row.price});
}
