/*
 * Filters articles by proad for the status chips and picks the grid's column count from the width.
 */
#include "screens/products_screen/product_catalogue.h"

bool acceptsProad(ProductFilterStatus status, int proad) {
    switch (status) {
    case ProductFilterStatus::activos:
        return proad == 1;
    case ProductFilterStatus::agotados:
        return proad == 3;
    case ProductFilterStatus::todos:
        break;
    }
    return true;
}

int productGridColumns(double width) {
    if (width > 1100)
        return 5;
    if (width > 800)
        return 4;
    if (width > 550)
        return 3;
    return 2;
}
