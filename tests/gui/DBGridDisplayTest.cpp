// What the data grid shows: one column per field under its name, rows in the
// dataset's order, packets appended without a reset, marks for failed rows,
// and the stored settings of the grid, the data source and the navigator.
#include "DBGridFixture.h"

#include "rtl/Exceptions.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {

rtl::TStoredValue Ident(const char *text)
{
    rtl::TStoredValue value;
    value.kind = rtl::TStoredValue::Kind::Ident;
    value.text = QString::fromLatin1(text);
    return value;
}

rtl::TStoredValue Set(QStringList items)
{
    rtl::TStoredValue value;
    value.kind = rtl::TStoredValue::Kind::Set;
    value.items = std::move(items);
    return value;
}

// Leaves kind at its default, so it relies on a newly made stored value counting as an integer.
rtl::TStoredValue Integer(int number)
{
    rtl::TStoredValue value;
    value.integer = number;
    return value;
}

rtl::TStoredValue String(const char *text)
{
    rtl::TStoredValue value;
    value.kind = rtl::TStoredValue::Kind::String;
    value.text = QString::fromLatin1(text);
    return value;
}

// Resolves links among the owner's components, as the form reader does.
class Links : public rtl::TStoredContext {
public:
    // Keeps only a reference, so the owner must outlive this object.
    explicit Links(rtl::TComponent &owner) : owner_(owner) {}
    rtl::TComponent *Component(const QString &name) override
    {
        if (rtl::TComponent *component = owner_.FindComponent(name))
            return component;
        // An unknown name throws instead of returning null, so a property that links to a
        // component gets either a component or an EReadError.
        throw rtl::EReadError(QStringLiteral("Component %1 does not exist").arg(name));
    }
    rtl::TNotifyEvent Handler(const QString &name) override
    {
        // The settings read in these tests name no event handler, so any request for one is an
        // error.
        throw rtl::EReadError(QStringLiteral("Handler %1 does not exist").arg(name));
    }

private:
    rtl::TComponent &owner_;
};

} // namespace

TEST_F(DBGridTest, ShowsAColumnPerFieldUnderItsNameAndTheRowsInOrder)
{
    QAbstractItemModel *model = View()->model();
    EXPECT_EQ(model->columnCount(), 0);  // nothing while the dataset is closed
    Open();
    const QStringList titles{"ID", "NOME", "QTD", "PRECO", "DATA", "FOTO"};
    ASSERT_EQ(model->columnCount(), titles.size());
    for (int field = 0; field < titles.size(); ++field)
        EXPECT_EQ(model->headerData(field, Qt::Horizontal).toString(), titles[field]);
    // Only the first packet of 20 rows is loaded on opening; the test below fetches the remaining
    // 25.
    ASSERT_EQ(model->rowCount(), 20);
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(model->data(Cell(row, fId)).toString(), QString::number(row + 1));
        EXPECT_EQ(model->data(Cell(row, fNome)).toString(), QStringLiteral("Item %1").arg(row + 1));
        // Dates are compared with the dataset's own display text, so the test does not depend on a
        // date format.
        EXPECT_EQ(model->data(Cell(row, fData)).toString(), data->DisplayText(row, fData));
    }
    EXPECT_EQ(model->data(Cell(0, fFoto)).toString(), QString());  // NULL
    EXPECT_EQ(View()->currentIndex().row(), 0);

    // Closing removes the columns as well as the rows, back to the state before Open.
    data->Close();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
}

TEST_F(DBGridTest, PacketsAreAppendedWithoutResettingTheView)
{
    Open();
    QAbstractItemModel *model = View()->model();
    // The model never offers more rows, because a Qt view calls fetchMore by itself when
    // canFetchMore is true. Packets arrive only through GetNextPacket.
    EXPECT_FALSE(model->canFetchMore(QModelIndex()));
    // Puts the current cell and the scroll bar away from their starting positions, so a reset
    // would show up in the checks below.
    ClickCell(5, fNome);
    View()->verticalScrollBar()->setValue(3);
    // The spies are set up after Open, so they count only what the later packets cause.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);

    EXPECT_EQ(data->GetNextPacket(), 20);
    ASSERT_EQ(inserts.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row: 20 to 39 for a packet of
    // 20 after the first 20.
    EXPECT_EQ(inserts[0][1].toInt(), 20);
    EXPECT_EQ(inserts[0][2].toInt(), 39);
    EXPECT_EQ(data->GetNextPacket(), 5);
    EXPECT_EQ(data->GetNextPacket(), 0);
    // The packets bring 20, 5 and 0 rows. The empty one must not announce an insertion, so the
    // count stays at two.
    EXPECT_EQ(inserts.count(), 2);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model->rowCount(), 45);
    EXPECT_EQ(model->data(Cell(44, fNome)).toString(), QStringLiteral("Item 45"));
    EXPECT_EQ(View()->currentIndex(), Cell(5, fNome));
    EXPECT_EQ(View()->verticalScrollBar()->value(), 3);
    EXPECT_EQ(data->RecNo(), 5);
    EXPECT_FALSE(model->canFetchMore(QModelIndex()));

    // Scrolling to the end fetches nothing by itself.
    View()->scrollToBottom();
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(data->RecordCount(), 45);
}

TEST_F(DBGridTest, ARowWhoseWriteBackFailedIsMarkedWithTheReasonAsTooltip)
{
    Open();
    ClickCell(0, fQtd);
    Type(QStringLiteral("-1"));  // against the table's CHECK
    // Moving down writes the typed text and posts row 0, which leaves a pending change for
    // ApplyUpdates. The client accepts -1; only the database refuses it.
    Key(Qt::Key_Down);
    ASSERT_EQ(data->RecNo(), 1);
    ASSERT_EQ(data->ApplyUpdates(-1), 1);

    QAbstractItemModel *model = View()->model();
    const QString reason = data->RowError(0);
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_EQ(grid->IndicatorText(0), QStringLiteral("!"));
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("!"));
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), reason);
    EXPECT_EQ(model->data(Cell(0, fNome), Qt::ToolTipRole).toString(), reason);
    EXPECT_TRUE(model->data(Cell(0, fNome), Qt::BackgroundRole).isValid());
    // Row 2 is the control: it neither failed nor is current, so it has no mark and no tooltip.
    // Row 1 is current and shows only the arrow.
    EXPECT_EQ(grid->IndicatorText(2), QString());
    EXPECT_FALSE(model->headerData(2, Qt::Vertical, Qt::ToolTipRole).isValid());
    EXPECT_EQ(grid->IndicatorText(1), QStringLiteral("\u25B6"));

    data->SetRecNo(0);
    // The two marks add up, so a failed row keeps its sign when it becomes the current one.
    EXPECT_EQ(grid->IndicatorText(0), QStringLiteral("!\u25B6"));
}

TEST_F(DBGridTest, ReadsItsStoredSettings)
{
    Links links(*owner);
    // Cleared first, so the check after it proves that the stored name made the link.
    grid->SetDataSource(nullptr);
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("DataSource"), Ident("DataSource1"), links));
    EXPECT_EQ(grid->DataSource(), source);
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("TitleFont.Color"), Ident("clRed"), links));
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("TitleFont.Height"), Integer(12), links));
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("TitleFont.Name"), String("helvetica"), links));
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("TitleFont.Pitch"), Ident("fpVariable"), links));
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("TitleFont.Style"), Set({"fsBold"}), links));
    // Accepted after the bold style, and it must not undo it: the title is still expected to be
    // bold below.
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("TitleFont.Weight"), Integer(0), links));
    // A property the grid does not know returns false, whereas a known one with an unusable value
    // throws, as the next two checks show.
    EXPECT_FALSE(grid->SetStoredProperty(QStringLiteral("TitleFont.Size"), Integer(9), links));
    EXPECT_THROW(grid->SetStoredProperty(QStringLiteral("TitleFont.Color"), Ident("clNoSuchColour"), links),
                 rtl::EReadError);
    EXPECT_THROW(grid->SetStoredProperty(QStringLiteral("DataSource"), Ident("DBNavigator1"), links),
                 rtl::EReadError);
    // The dataset has to be open before the title font can be read, as a closed one gives the
    // model no columns.
    Open();
    const QFont title = View()->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    // The stored height of 12 becomes a size in pixels, not in points.
    EXPECT_EQ(title.pixelSize(), 12);
    EXPECT_EQ(title.family(), QStringLiteral("helvetica"));
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(View()->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));

    // No options have been stored up to this point, so this is the set a grid starts with.
    const clx::TDBGridOptions defaults{clx::dgEditing, clx::dgTitles, clx::dgIndicator, clx::dgColumnResize,
                                       clx::dgColLines, clx::dgRowLines, clx::dgTabs, clx::dgConfirmDelete,
                                       clx::dgCancelOnExit};
    EXPECT_EQ(grid->Options(), defaults);
    EXPECT_TRUE(View()->horizontalHeader()->isVisible());
    EXPECT_TRUE(View()->verticalHeader()->isVisible());
    // A stored set replaces the old one as a whole. Leaving out dgIndicator hides the vertical
    // header, and leaving out dgEditing stops typing from opening an editor.
    EXPECT_TRUE(grid->SetStoredProperty(QStringLiteral("Options"), Set({"dgTitles", "dgTabs"}), links));
    EXPECT_EQ(grid->Options(), (clx::TDBGridOptions{clx::dgTitles, clx::dgTabs}));
    EXPECT_FALSE(View()->verticalHeader()->isVisible());
    ClickCell(0, fId);
    Type(QStringLiteral("4"));  // without dgEditing: no editor, and no search that moves to row 4
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(data->RecNo(), 0);
    EXPECT_THROW(grid->SetStoredProperty(QStringLiteral("Options"), Set({"dgNoSuchOption"}), links),
                 rtl::EReadError);
}

TEST_F(DBGridTest, TheDataSourceAndTheNavigatorReadTheirStoredSettings)
{
    Links links(*owner);
    auto &other = dbtest::Make<clx::TDataSource>(*owner, QStringLiteral("DataSource2"));
    EXPECT_TRUE(other.AutoEdit());
    EXPECT_TRUE(other.Enabled());
    EXPECT_TRUE(other.SetStoredProperty(QStringLiteral("DataSet"), Ident("ClientDataSet1"), links));
    // Booleans are stored as the identifiers True and False, not as numbers.
    EXPECT_TRUE(other.SetStoredProperty(QStringLiteral("AutoEdit"), Ident("False"), links));
    EXPECT_TRUE(other.SetStoredProperty(QStringLiteral("Left"), Integer(112), links));
    EXPECT_EQ(other.DataSet(), data);
    EXPECT_FALSE(other.AutoEdit());
    // The link must lead to a dataset. Any other name ends in an EReadError and must not leave a
    // wrong link behind silently.
    EXPECT_THROW(other.SetStoredProperty(QStringLiteral("DataSet"), Ident("DataSetProvider1"), links),
                 rtl::EReadError);

    EXPECT_TRUE(navigator->ConfirmDelete());
    EXPECT_TRUE(navigator->SetStoredProperty(QStringLiteral("DataSource"), Ident("DataSource2"), links));
    EXPECT_TRUE(navigator->SetStoredProperty(QStringLiteral("ConfirmDelete"), Ident("False"), links));
    EXPECT_TRUE(navigator->SetStoredProperty(QStringLiteral("VisibleButtons"), Set({"nbPrior", "nbNext"}), links));
    EXPECT_EQ(navigator->DataSource(), &other);
    EXPECT_FALSE(navigator->ConfirmDelete());
    // Each button is checked, so one missing from the stored set must be hidden. isVisibleTo asks
    // about the button relative to the window, whether or not the window itself is on screen.
    for (int button = 0; button < clx::NavigateBtnCount; ++button)
        EXPECT_EQ(navigator->Button(clx::TNavigateBtn(button))->isVisibleTo(window.get()),
                  button == clx::nbPrior || button == clx::nbNext)
            << button;
    EXPECT_THROW(navigator->SetStoredProperty(QStringLiteral("VisibleButtons"), Set({"nbBogus"}), links),
                 rtl::EReadError);

    // The grid follows its source's AutoEdit.
    grid->SetDataSource(&other);
    Open();
    ClickCell(0, fNome);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(State(), db::TDataSetState::dsBrowse);

    // A disabled source shows nothing and leaves nothing to press.
    other.SetEnabled(false);
    EXPECT_EQ(View()->model()->rowCount(), 0);
    EXPECT_FALSE(navigator->Button(clx::nbNext)->isEnabled());
    other.SetEnabled(true);
    EXPECT_EQ(View()->model()->rowCount(), 20);
}

// A form destroys its components last created first: the dataset before the
// data source, the data source before the controls.
TEST_F(DBGridTest, TheControlsOutliveTheirDatasetAndTheirSource)
{
    Open();
    ClickCell(3, fNome);
    // Leaves a cell editor open, so the dataset is destroyed in the middle of an edit, when the
    // grid has the most to let go of.
    Type(QStringLiteral("x"));
    delete data;
    // Both pointers referred to the deleted dataset, so they are cleared to keep later code from
    // using it.
    chain.Client = data = nullptr;
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(View()->model()->rowCount(), 0);
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_FALSE(navigator->Button(clx::nbInsert)->isEnabled());

    delete source;
    source = nullptr;
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_EQ(navigator->DataSource(), nullptr);
    // With no source left, the key and the button must do nothing: no crash and no new row.
    Key(Qt::Key_Insert);
    navigator->Button(clx::nbInsert)->click();
    EXPECT_EQ(View()->model()->rowCount(), 0);
}
