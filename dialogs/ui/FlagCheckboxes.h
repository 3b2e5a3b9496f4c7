#pragma once

#include "core/t3d/PolyFlags.h"
#include "dialogs/resources/ResourceIds.h"

#include <cstddef>
#include <optional>

// The Advanced dialog shows row r of POLY_FLAG_TABLE in checkbox
// IDC_FIRST_FLAG + r, explained by string IDS_FIRST_FLAG_TIP + r.

constexpr int flagCheckboxId(std::size_t row)
{
    return res::IDC_FIRST_FLAG + static_cast<int>(row);
}

constexpr int flagToolTipStringId(std::size_t row)
{
    return res::IDS_FIRST_FLAG_TIP + static_cast<int>(row);
}

// The row whose checkbox is control id, if any.
constexpr std::optional<std::size_t> flagRowOfControl(int id)
{
    if (id < res::IDC_FIRST_FLAG || id >= flagCheckboxId(POLY_FLAG_COUNT))
        return std::nullopt;
    return static_cast<std::size_t>(id - res::IDC_FIRST_FLAG);
}
