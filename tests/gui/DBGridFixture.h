#pragma once

// The data-aware controls on a window of their own, over a client dataset that
// reads a real embedded Firebird database made for these tests.
#include "DbTestSupport.h"
#include "MessageBoxWatcher.h"
#include "clx/DBCtrls.h"
#include "clx/DBGrids.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A dialect-1 database of these tests, made once per run:
//   ITENS  ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), QTD INTEGER CHECK (QTD >= 0),
//          PRECO NUMERIC(9,2), DATA DATE, FOTO BLOB;
//          45 rows, ID 1..45, NOME 'Item <n>', QTD n, PRECO n.50, DATA 2020-01-<1 + n % 28>
// Field numbers as the grid shows them:
enum ItemField { fId, fNome, fQtd, fPreco, fData, fFoto };
const std::string &FixtureDatabase();

// Answers each modal message box by pressing the given button (OK unless
// told otherwise) and records the first. Arm it before the action that may show the box.
class BoxAnswerer : public testsupport::TMessageBoxWatcher {
public:
    explicit BoxAnswerer(int button = QMessageBox::Ok) : TMessageBoxWatcher(QMessageBox::StandardButton(button)) {}
};

class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the client dataset on ITENS with packets of `packet` rows.
    void Open(int packet = 20);

    QTableView *View() const { return grid->View(); }
    QLineEdit *Editor() const { return grid->InplaceEditor(); }
    QModelIndex Cell(int row, int field) const;
    // Makes the cell current by a click, as the user would.
    void ClickCell(int row, int field);
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Keys go to the editor when one is open, else to the grid.
    void Type(const QString &text);
    db::TDataSetState State() const { return data->State(); }

    std::unique_ptr<QWidget> window;
    QLineEdit *elsewhere = nullptr;  // another control of the window
    std::unique_ptr<dbtest::TTestOwner> owner;
    dbtest::TChain chain{};
    db::TClientDataSet *data = nullptr;
    clx::TDataSource *source = nullptr;
    clx::TDBGrid *grid = nullptr;
    clx::TDBNavigator *navigator = nullptr;
};
