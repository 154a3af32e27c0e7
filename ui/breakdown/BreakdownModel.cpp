/*
 * A Qt table model over a calculation copy, its solution's bounds and a list of item figures. Each
 * cell's text comes from ItemCell and each row from RowOf, applied to those three when asked for.
 * Reset replaces all three inside a model reset, and Clear is a reset to nothing. Update takes
 * fresh figures for the same calculation: it signals changed data in place, or it moves persistent
 * indexes when the rows arrive in a new order.
 */
#include "ui/breakdown/BreakdownModel.h"

#include "document/QtText.h"

namespace quorvane::ui {

namespace {
constexpr int ColumnCount = static_cast<int>(std::size(BreakdownColumns));
} // namespace

BreakdownModel::BreakdownModel(QObject* parent) : QAbstractTableModel(parent) {}

// After Clear the calculation is null; RowAt and data dereference it, so they need a row below the
// item count.
void BreakdownModel::Reset(std::shared_ptr<const CalculationCopy> calc, Bounds solution,
                           std::vector<ItemFigures> items) {
    beginResetModel();
    calc_ = std::move(calc);
    solution_ = solution;
    items_ = std::move(items);
    endResetModel();
}

void BreakdownModel::Clear() {
    Reset(nullptr, {}, {});
}

void BreakdownModel::Update(std::vector<ItemFigures> items) {
    // A different count, or no calculation held, goes through a full reset that keeps the current
    // calculation and solution.
    if (!calc_ || items.size() != items_.size()) {
        Reset(calc_, solution_, std::move(items));
        return;
    }
    if (items_.empty())
        return;
    // The rows are compared pairwise by entry; when every row holds the same entry as before, only
    // values changed.
    const bool sameOrder =
        std::equal(items.begin(), items.end(), items_.begin(),
                   [](const ItemFigures& a, const ItemFigures& b) { return a.Entry == b.Entry; });
    if (sameOrder) {
        items_ = std::move(items);
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        return;
    }
    // Reordered: every persistent index (the current cell, the selection) follows its item.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The entries under the persistent indexes are read before items_ is replaced, since that is
    // how each index is found again.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entries;
    entries.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& i : before)
        entries.push_back(items_[static_cast<std::size_t>(i.row())].Entry);
    items_ = std::move(items);
    // This maps an entry's offset from the calculation's Start to its new row. For example, with
    // Start 10, entry 13 at row 0 sets rowOf[3] to 0, and an entry no longer listed keeps -1 and
    // gets an invalid index.
    std::vector<int> rowOf(calc_->Entries.size(), -1);
    for (std::size_t r = 0; r < items_.size(); ++r)
        rowOf[static_cast<std::size_t>(items_[r].Entry - calc_->Calc.Start)] = static_cast<int>(r);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        const int row = rowOf[static_cast<std::size_t>(entries[static_cast<std::size_t>(k)] -
                                                       calc_->Calc.Start)];
        after.push_back(row < 0 ? QModelIndex() : index(row, before[k].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ItemRow BreakdownModel::RowAt(std::size_t row) const {
    return RowOf(*calc_, solution_, items_[row]);
}

std::vector<ItemRow> BreakdownModel::Rows() const {
    std::vector<ItemRow> rows;
    rows.reserve(items_.size());
    for (std::size_t r = 0; r < items_.size(); ++r)
        rows.push_back(RowAt(r));
    return rows;
}

int BreakdownModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int BreakdownModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BreakdownModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    // The first column, the item's words, aligns left and the figures align right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // A cell too narrow for its figure shows it cut short; the tooltip and the screen reader
    // have it whole.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    return ToQt(ItemCell(*calc_, solution_, items_[static_cast<std::size_t>(index.row())],
                         static_cast<BreakdownColumn>(index.column())));
}

QVariant BreakdownModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < ColumnCount ? ToQt(BreakdownColumns[section]) : QVariant();
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

} // namespace quorvane::ui
