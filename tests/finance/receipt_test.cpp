// Receipts of charges: the PDF document read back as text with pdftotext (poppler-utils), the
// choice of opening or saving it, refusals and failures, and "打印收据" on the charge screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "data/store.h"
#include "finance/charge_registration.h"
#include "finance/receipt_printing.h"
#include "forms/house_choice/house_choice.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;
using charges::Kind;

namespace {

const QString kHouse = "阳光小区1号楼1101";
const QString kNeighbour = "阳光小区1号楼1102";
const QString kChoice = "打印收据";

// The text of a PDF file as pdftotext reads it, laid out as on the page.
QString pdfText(const QString& path) {
  // The "-" sends the text to standard output instead of a file. A tool that is missing, fails or
  // takes over 20 seconds fails the test here, and the empty text returned makes later checks fail
  // as well.
  QProcess p;
  p.start("pdftotext", {"-layout", path, "-"});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << path.toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when pdfinfo prints no page count, which includes the case that it could not be
// started, so a comparison with a real number fails.
int pages(const QString& path) {
  QProcess p;
  p.start("pdfinfo", {path});
  p.waitForFinished(20000);
  const QRegularExpressionMatch m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ReceiptTest : public ::testing::Test {
 protected:
  // Sets up what the receipts draw on: an estate, its building, two occupied houses with their
  // owners, the water rate, the office for the header and the operator's name. The rows refer to
  // each other by name, so "阳光小区" and "1号楼" must be spelled alike in all of them.
  void SetUp() override {
    Store& s = t.store();
    ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "阳光小区"}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "11"}, {"大楼名称", "1号楼"}, {"所属区域", "阳光小区"}}).ok());
    for (const auto& [house, owner] : {std::pair{kHouse, "张三"}, {kNeighbour, "李四"}}) {
      ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", house}, {"大楼名称", "1号楼"}, {"房主姓名", QString::fromUtf8(owner)},
                                         {"建筑面积", 80.0}}).ok());
      ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", house}, {"购入房编号", house}, {"是否进住", "已进住"},
                                         {"进住日期", QDate(2003, 3, 22)}}).ok());
    }
    // The water rate enters the amount in the screen test: 35 units at 2.5 make 87.50.
    ASSERT_TRUE(s.update("tabkmsd", equals("科目名称", "水费"), {{"费用标准", 2.5}}).ok());
    ASSERT_TRUE(s.update("tabbdwdy", Condition(), {{"单位名称", "阳光物业管理有限公司"}, {"地址", "滨江路18号"},
                                                   {"电话", "0571-88886666"}}).ok());
    t.ctx().processValues().operatorName = "王五";
  }
  // Prints the receipt of a charge, opens it and returns its text.
  QString openedReceipt(Kind kind, const QString& number) {
    // The dialogs are answered in this order: first the choice with "打开", then the showing of the
    // file. Both must be registered before the receipt is printed.
    t.dialogs().expectChoice(kChoice, "", "打开").expectShowFile();
    printReceipt(t.ctx(), nullptr, kind, number);
    EXPECT_TRUE(t.dialogs().allShown());
    // The last dialog shown is the opening of the file, and its text is the file's path. The file
    // is still there after printing, so it is removed here once its text has been read.
    const QString path = t.dialogs().shown().back().text;
    EXPECT_TRUE(path.endsWith(".pdf")) << path.toStdString();
    EXPECT_EQ(pages(path), 1);
    const QString text = pdfText(path);
    QFile::remove(path);
    return text;
  }
  // Finds the row by the text of its first column, so it does not depend on the order of the list.
  // FAIL() ends only this helper, and the test goes on after it.
  void clickRow(QTableView* list, const QString& first) {
    for (int r = 0; r < list->model()->rowCount(); ++r)
      if (list->model()->index(r, 0).data().toString() == first) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(r, 0)).center());
        return;
      }
    FAIL() << "no row " << first.toStdString();
  }

  TestContext t;
};

// A missing item is reported together with the whole text of the receipt, since the item alone
// would not show what was printed instead.
void expectHolds(const QString& text, const QStringList& items) {
  for (const QString& item : items) EXPECT_TRUE(text.contains(item)) << item.toStdString() << "\n" << text.toStdString();
}

}  // namespace

// The charge screen: "打印收据" follows the fee list's chosen charge; after a save it prints
// the charge just saved, offered to save under its number.
TEST_F(ReceiptTest, WaterChargeFromTheScreen) {
  ChargeRegistration screen(t.ctx());
  screen.show();
  QPushButton* print = screen.receiptButton();
  ASSERT_EQ(print, button(&screen, "打印收据"));
  EXPECT_FALSE(print->isEnabled());
  QComboBox* estates = screen.houseChoice()->estateList();
  // Estate, building and house are chosen in this order, because each choice decides what the next
  // list offers.
  estates->setCurrentIndex(estates->findText("阳光小区"));
  QTableView* buildings = screen.houseChoice()->buildingGrid();
  buildings->setCurrentIndex(buildings->model()->index(0, 0));
  clickRow(screen.houseChoice()->houseGrid(), kHouse);
  EXPECT_FALSE(print->isEnabled());  // no charge yet

  QTest::mouseClick(screen.page(Kind::Water)->payButton(), Qt::LeftButton);
  // The earlier reading is 0, so 35 units are used and 35 × 2.5 = 87.50 is due, the same as the
  // amount paid typed next.
  typeInto(input(screen.page(Kind::Water), "本月读数"), "35");
  typeInto(input(screen.page(Kind::Water), "实收金额："), "87.5");
  typeInto(input(screen.page(Kind::Water), "计费终止日期"), "04.30.03");
  click(screen.page(Kind::Water), "保   存");
  ASSERT_TRUE(print->isEnabled());
  // Saving chooses the new charge in the fee list, which is why the print button is enabled
  // without a click on the list.
  EXPECT_EQ(screen.feeList()->currentIndex().row(), 0);

  QTemporaryDir out;
  const QString file = out.filePath("水费收据.pdf");
  t.dialogs().expectChoice(kChoice, "收据 SB00001 已做好：在 PDF 阅读器中打开（可从中打印），还是保存为文件？", "保存")
      .expectSaveFile(file);
  click(&screen, "打印收据");
  ASSERT_TRUE(t.dialogs().allShown());
  // The text of the save dialog is the path it proposes, named after the charge number. The answer
  // given above is a different name, and the receipt is read back from that one.
  EXPECT_TRUE(t.dialogs().shown().back().text.endsWith("/SB00001.pdf")) << t.dialogs().shown().back().text.toStdString();
  const QString text = pdfText(file);
  // The two characters of the heading are printed with space between them, so a plain search for
  // the word would miss it.
  EXPECT_TRUE(text.contains(QRegularExpression("收\\s+据"))) << text.toStdString();
  // 03.22.03 matches the move-in date given in SetUp, as this is the first charge of the house.
  // The amount appears in figures and in capital numerals, where 87.50 reads "捌拾柒元伍角".
  expectHolds(text, {"阳光物业管理有限公司", "滨江路18号", "0571-88886666", "SB00001", "12.22.26", kHouse, "张三", "水费",
                     "03.22.03", "04.30.03", "上月读数", "0.00", "本月读数", "35.00", "使用数", "收费标准", "2.50",
                     "应收金额", "实收金额", "¥87.50", "捌拾柒元伍角", "王五"});

  // Another house without charges empties the list; back at the first house nothing is chosen
  // until a charge is clicked.
  clickRow(screen.houseChoice()->houseGrid(), kNeighbour);
  EXPECT_FALSE(print->isEnabled());
  clickRow(screen.houseChoice()->houseGrid(), kHouse);
  EXPECT_FALSE(print->isEnabled());
  clickRow(screen.feeList(), "SB00001");
  EXPECT_TRUE(print->isEnabled());
  // Another estate empties the fee list.
  estates->setCurrentIndex(-1);
  // The index goes to -1 first because a combo box reports no change when it is set to the index
  // it already has.
  estates->setCurrentIndex(estates->findText("阳光小区"));
  EXPECT_FALSE(print->isEnabled());

  // "取消" writes nothing.
  t.dialogs().expectChoice(kChoice, "", "取消");
  // Only the choice is registered here, with no save or open dialog after it, so the receipt must
  // end with the answer "取消".
  printReceipt(t.ctx(), &screen, Kind::Water, "SB00001");
  EXPECT_TRUE(t.dialogs().allShown());
}

// Heating shows the building area and its rate; other fees their item and rate.
TEST_F(ReceiptTest, HeatingAndOtherFeeReceipts) {
  // 80.5 × 3.125 = 251.5625 is due, while the amount paid has two decimals. The receipt's figure
  // and its capital numerals are those of the amount paid, 251.56.
  ASSERT_TRUE(charges::record(t.store(), Kind::Heating,
                              {{"户主姓名", "张三"}, {"收费标准", 3.125}, {"计费起始日期", QDate(2025, 11, 15)},
                               {"计费终止日期", QDate(2026, 3, 15)}, {"建筑面积", 80.5}, {"应收金额", 251.5625},
                               {"实收金额", 251.56}, {"房间编号", kHouse}}).ok());
  // This amount tests the zeros in the capital numerals. The two zeros inside 1005 become a single
  // 零, and the missing tenth puts another 零 before the 陆分.
  ASSERT_TRUE(charges::record(t.store(), Kind::Other,
                              {{"房间编号", kHouse}, {"户主姓名", "张三"}, {"科目名称", "停车费"}, {"收费标准", 50.0},
                               {"应收金额", 1005.06}, {"实收金额", 1005.06}, {"计费起始日期", QDate(2026, 1, 1)},
                               {"计费终止日期", QDate(2026, 12, 31)}}).ok());
  const QString heating = openedReceipt(Kind::Heating, "CNF00001");
  // The rate keeps its third decimal here, while the rate of 50 on the other receipt is printed as
  // "50.00". Two decimals are the least shown, and more appear when the rate has them.
  expectHolds(heating, {"阳光物业管理有限公司", "CNF00001", "12.22.26", kHouse, "张三", "采暖费", "11.15.25", "03.15.26",
                        "建筑面积", "80.50", "收费标准", "3.125", "¥251.56", "贰佰伍拾壹元伍角陆分", "王五"});
  // Meter readings belong to metered charges and the building area to heating, so neither may turn
  // up on a receipt of another kind.
  EXPECT_FALSE(heating.contains("上月读数"));
  const QString other = openedReceipt(Kind::Other, "QTF00001");
  expectHolds(other, {"QTF00001", kHouse, "张三", "停车费", "01.01.26", "12.31.26", "收费标准", "50.00", "¥1005.06",
                      "壹仟零伍元零陆分", "王五"});
  EXPECT_FALSE(other.contains("建筑面积"));
}

// Without an office registered (a blank record, or none) the header says so.
TEST_F(ReceiptTest, WithoutTheOfficeRegistered) {
  ASSERT_TRUE(charges::record(t.store(), Kind::Water, {{"房间编号", kHouse}, {"户主姓名", "张三"}, {"实收金额", 200.0}}).ok());
  ASSERT_TRUE(t.store().update("tabbdwdy", Condition(), {{"单位名称", ""}, {"地址", ""}, {"电话", ""}}).ok());
  QString text = openedReceipt(Kind::Water, "SB00001");
  // A whole amount ends in 整: 200 is written "贰佰元整".
  expectHolds(text, {"（尚未登记本单位信息）", "SB00001", "贰佰元整"});
  EXPECT_FALSE(text.contains("地址："));
  // The record was only blank before and now it is gone altogether. Printing the same charge again
  // must give the same notice in both cases.
  ASSERT_TRUE(t.store().remove("tabbdwdy", Condition()).ok());
  text = openedReceipt(Kind::Water, "SB00001");
  expectHolds(text, {"（尚未登记本单位信息）", "SB00001"});
}

// An amount paid that cannot be written makes no receipt and asks nothing; a file that cannot
// be written, or a viewer that cannot be started, is told.
TEST_F(ReceiptTest, RefusalsAndFailuresAreTold) {
  // Recording accepts the negative amount, so the refusal comes at printing, when the amount has
  // to be written in capital numerals. Only the message is expected, without the choice of opening
  // or saving.
  ASSERT_TRUE(charges::record(t.store(), Kind::Water, {{"房间编号", kHouse}, {"实收金额", -5.0}}).ok());
  t.dialogs().expect(Box::Exclamation, "操作失败",
                     "实收金额 -5.00 无法写成大写金额（只能是 0 至 99999999999999.99 元），收据未生成。");
  printReceipt(t.ctx(), nullptr, Kind::Water, "SB00001");
  EXPECT_TRUE(t.dialogs().allShown());

  ASSERT_TRUE(charges::record(t.store(), Kind::Water, {{"房间编号", kHouse}, {"实收金额", 10.0}}).ok());
  // The folder does not exist, so writing fails whatever rights the user running the tests has.
  // The number is SB00002 because the refused charge keeps SB00001.
  const QString nowhere = QDir::temp().filePath("no-such-folder-of-receipts/SB00002.pdf");
  t.dialogs().expectChoice(kChoice, "", "保存").expectSaveFile(nowhere).expect(
      Box::Exclamation, "操作失败",
      QString("收据无法保存到“%1”：文件夹不存在、没有写入权限或磁盘已满。请另选一个位置。").arg(nowhere));
  printReceipt(t.ctx(), nullptr, Kind::Water, "SB00002");
  EXPECT_FALSE(QFile::exists(nowhere));

  // The false makes the opening of the file fail, as if no viewer could be started.
  t.dialogs().expectChoice(kChoice, "", "打开").expectShowFile(false).expect(Box::Exclamation, "操作失败", "");
  printReceipt(t.ctx(), nullptr, Kind::Water, "SB00002");
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_TRUE(t.dialogs().shown().back().text.startsWith("找不到能打开 PDF 文件的程序"));
  // The message is the last dialog and the attempt to open the file the one before it, so the path
  // is taken from the second to last. The receipt must survive the failure, and the test removes
  // it itself.
  const QString left = t.dialogs().shown()[t.dialogs().shown().size() - 2].text;
  EXPECT_TRUE(QFile::exists(left));
  QFile::remove(left);
}
