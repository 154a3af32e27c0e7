#pragma once

#include "engine/Breakdown.h"
#include "presentation/BreakdownText.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace quorvane::ui {

// The breakdown table: its own copy of the calculation and of the items' figures, one row an
// item; each cell is written when the view asks for it.
class BreakdownModel : public QAbstractTableModel {
public:
    explicit BreakdownModel(QObject* parent);

    // Another calculation: the rows start again.
    void Reset(std::shared_ptr<const CalculationCopy> calc, Bounds solution,
               std::vector<ItemFigures> items);
    // New figures for the same calculation's items, perhaps in another order: the cells change
    // in place, and the current item and the selection stay with their items.
    void Update(std::vector<ItemFigures> items);
    void Clear();

    const std::vector<ItemFigures>& Items() const { return items_; }
    ItemRow RowAt(std::size_t row) const;
    std::vector<ItemRow> Rows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const CalculationCopy> calc_;
    Bounds solution_;
    std::vector<ItemFigures> items_;
};

} // namespace quorvane::ui
