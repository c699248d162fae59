// quorvane-admin: what an office administrator runs beside the program, on the program
// folder's database/ (or the one named with --db): backup, restore, check, a demo office, export,
// the copy onto a database server.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <functional>

#include "admin/backup.h"
#include "admin/check.h"
#include "admin/copy_to_server.h"
#include "admin/demo_office.h"
#include "admin/export_verb.h"
#include "admin/restore.h"
#include "admin/server_dump.h"
#include "data/store.h"

namespace quorvane::admin {
namespace {

// kFailed covers two outcomes for check: it could not run, or it ran and found problems. A verb
// that returns kUsage need not print anything itself, because run() adds that verb's usage line.
enum Exit { kDone = 0, kFailed = 1, kUsage = 2 };

// The flush after each line keeps this text in step with what complain() writes to stderr when
// both go to one terminal or log, and shows progress at once through a pipe.
void say(const QString& text) {
  std::fputs(text.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
void complain(const QString& text) {
  std::fputs(text.toUtf8().constData(), stderr);
  std::fputc('\n', stderr);
}
// The path is made absolute so that a message names the same folder whatever directory the command
// was started in. The folder need not exist.
QString native(const QString& p) { return QDir::toNativeSeparators(QDir(p).absolutePath()); }

// The words after the verb: the --db folder taken out, the rest in order.
struct Arguments {
  // run() fills this before a verb is called: the program folder's database/ unless --db names
  // another. If --db is given twice, the last one wins.
  QString databaseFolder;
  QStringList rest;
};

int backupVerb(const Arguments& a) {
  if (a.rest.size() > 1) return kUsage;
  // The default name carries the time to the second, so two runs normally get different folders.
  // backUp() refuses a target that already has something in it.
  const QString target = a.rest.isEmpty() ? datedFolder(a.databaseFolder, QDateTime::currentDateTime()) : a.rest.first();
  auto done = backUp(a.databaseFolder, target);
  if (!done) {
    complain(QStringLiteral("备份失败：") + done.error().message);
    return kFailed;
  }
  // A server backup fills only the dump fields and leaves copies[] at its defaults, so this branch
  // has to return before copies[0] is read below.
  if (done.value().server) {
    say(QStringLiteral("备份完成：%1（服务器数据库的备份 quorvane.dump，%2字节，用时%3毫秒）")
            .arg(native(done.value().folder))
            .arg(done.value().dumpBytes)
            .arg(done.value().elapsedMs));
    return kDone;
  }
  // Index 0 is quorvane.db. The steps and restarts reported are for that file alone, while the
  // elapsed time covers both copies.
  const safety::OnlineCopyReport& main = done.value().copies[0];
  say(QStringLiteral("备份完成：%1（用时%2毫秒；quorvane.db 分%3步复制，因其它工作站写入重新开始%4次，最长一步%5毫秒）")
          .arg(native(done.value().folder))
          .arg(done.value().elapsedMs)
          .arg(main.steps)
          .arg(main.restarts)
          .arg(main.longestStepMs));
  return kDone;
}

int restoreVerb(const Arguments& a) {
  // The backup folder has no default and must be named. The folder being restored into comes from
  // --db, so a second plain word is a usage error.
  if (a.rest.size() != 1) return kUsage;
  auto done = restore(a.rest.first(), a.databaseFolder);
  if (!done) {
    complain(QStringLiteral("恢复失败：") + done.error().message);
    return kFailed;
  }
  say(QStringLiteral("已从“%1”恢复数据库文件夹“%2”。").arg(native(a.rest.first()), native(a.databaseFolder)));
  for (const QString& kept : done.value().kept) say(QStringLiteral("原有文件保留为：") + QDir::toNativeSeparators(kept));
  return kDone;
}

int checkVerb(const Arguments& a) {
  if (!a.rest.isEmpty()) return kUsage;
  auto found = check(a.databaseFolder);
  if (!found) {
    complain(QStringLiteral("检查失败：") + found.error().message);
    return kFailed;
  }
  for (const Finding& f : found.value()) say(f.text);
  // This note is printed whether or not there were findings, so a result with no findings is not
  // read as a statement about the server's own storage.
  if (usesServer(a.databaseFolder))
    say(QStringLiteral("（数据在 server.ini 指明的服务器上：检查了记录之间的规则；数据存储本身的完整性由数据库服务器负责，"
                       "可由数据库管理员用 pg_amcheck 检查。）"));
  if (found.value().isEmpty()) {
    say(QStringLiteral("检查完毕：数据库文件夹“%1”中没有发现问题。").arg(native(a.databaseFolder)));
    return kDone;
  }
  say(QStringLiteral("检查完毕：发现%1个问题。").arg(found.value().size()));
  // Findings end with exit code 1, so a script can react to them. A check that could not run also
  // ends with 1, but its message goes to stderr and not to stdout.
  return kFailed;
}

int demoVerb(const Arguments& a) {
  if (a.rest.size() > 1) return kUsage;
  // A folder given as a plain word takes precedence over --db; copyToServerVerb follows the same
  // rule.
  const QString folder = a.rest.isEmpty() ? a.databaseFolder : a.rest.first();
  QElapsedTimer timer;
  timer.start();
  auto counts = makeDemoOffice(folder);
  if (!counts) {
    complain(QStringLiteral("演示数据未能建立：") + counts.error().message);
    return kFailed;
  }
  say(QStringLiteral("演示数据已建立在“%1”（用时%2毫秒）：").arg(native(folder)).arg(timer.elapsed()));
  for (auto it = counts.value().cbegin(); it != counts.value().cend(); ++it)
    say(QStringLiteral("  %1\t%2").arg(it.key()).arg(it.value()));
  say(QStringLiteral("操作员“系统管理员”等的密码都是 %1。").arg(kDemoPassword));
  return kDone;
}

// Only quorvane.db is looked for, and a folder whose records are on a server passes without any
// file.
int exportTable(const Arguments& a) {
  // On a server the records are read there; otherwise the folder must hold the files.
  if (!usesServer(a.databaseFolder) && !QFileInfo::exists(QDir(a.databaseFolder).filePath(QStringLiteral("quorvane.db")))) {
    complain(QStringLiteral("数据库文件夹“%1”中没有数据库。").arg(native(a.databaseFolder)));
    return kFailed;
  }
  auto store = Store::open(a.databaseFolder);
  if (!store) {
    complain(QStringLiteral("导出失败：") + store.error().message);
    return kFailed;
  }
  QTextStream out(stdout), err(stderr);
  // The result of exportVerb becomes the exit code, so a 2 from it also makes run() print the
  // usage line. The store stays open until the export has returned.
  return exportVerb(a.rest, *store.value(), out, err);
}

int copyToServerVerb(const Arguments& a) {
  if (a.rest.size() > 1) return kUsage;
  const QString folder = a.rest.isEmpty() ? a.databaseFolder : a.rest.first();
  auto copied = copyToServer(folder);
  if (!copied) {
    complain(QStringLiteral("复制到服务器失败：") + copied.error().message);
    return kFailed;
  }
  say(QStringLiteral("已把数据库文件夹“%1”的数据复制到%2（用时%3毫秒）：")
          .arg(native(folder), copied.value().target)
          .arg(copied.value().elapsedMs));
  // These counts are printed only after copyToServer has compared the tables and committed, since
  // it returns a value in no other case.
  for (const TableCopied& t : copied.value().tables) say(QStringLiteral("  %1\t复制%2条\t检查一致").arg(t.table).arg(t.rows));
  say(QStringLiteral("从现在起，程序在这个文件夹上使用服务器上的数据库；数据库文件保留不动。"));
  return kDone;
}

// One entry per command. The usage text serves both the help list and the line shown after a usage
// error; a new command needs only a new entry in verbs().
struct Verb {
  const char* name;
  const char* usage;
  const char* summary;
  std::function<int(const Arguments&)> run;
};

// The list is built on the first call and then shared. Its order is the order in which help()
// prints the commands.
const QVector<Verb>& verbs() {
  static const QVector<Verb> all{
      {"backup", "backup [目标文件夹]", "在工作站照常工作时备份两个数据库，服务器上则是服务器数据库的备份 quorvane.dump（默认放在 database/backup/<日期-时间>/）", backupVerb},
      {"restore", "restore 备份文件夹", "检查备份后恢复两个数据库（程序须在所有工作站上退出），原有数据保留在旁边；服务器的备份在一个事务中恢复到服务器上", restoreVerb},
      {"check", "check", "检查数据库的完整性和记录之间的规则，不改动任何数据", checkVerb},
      {"demo", "demo [数据库文件夹]", "在空的数据库文件夹中建立一个演示用的物业管理处", demoVerb},
      {"copy-to-server", "copy-to-server [数据库文件夹]",
       "把两个数据库文件中的全部记录复制到 server.ini 指明的服务器上的空数据库（一个事务，复制后逐表核对条数和校验和）",
       copyToServerVerb},
      {"export", "export 数据表 [--out 文件]", "把一个数据表的全部记录按字段名导出为CSV文件（UTF-8，表格软件可直接打开）", exportTable},
  };
  return all;
}

void help() {
  say(QStringLiteral("用法：quorvane-admin 命令 [参数] [--db 数据库文件夹]\n"
                     "数据库文件夹默认为程序文件夹中的 database/。\n\n命令："));
  // Usage and summary hold Chinese text and are decoded as UTF-8. The name is compared as Latin-1
  // in run(), so command names have to stay plain ASCII.
  for (const Verb& v : verbs()) say(QStringLiteral("  %1\n      %2").arg(QString::fromUtf8(v.usage), QString::fromUtf8(v.summary)));
  say(QStringLiteral("\n退出码：0 完成；1 失败或检查发现问题；2 用法错误。"));
}

int run(QStringList words) {
  // Help is recognised only as the first word. Asking for it gives exit code 0; giving no words
  // prints the same text but counts as a usage error, 2.
  if (words.isEmpty() || words.first() == QLatin1String("--help") || words.first() == QLatin1String("-h") ||
      words.first() == QLatin1String("help")) {
    help();
    return words.isEmpty() ? kUsage : kDone;
  }
  const QString name = words.takeFirst();
  // applicationDirPath() needs a QCoreApplication object, which main() creates before calling
  // run().
  Arguments a{QCoreApplication::applicationDirPath() + QStringLiteral("/database"), {}};
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (words[i] == QLatin1String("--db")) {
      if (i + 1 >= words.size()) {
        complain(QStringLiteral("“--db”后面缺少数据库文件夹。"));
        return kUsage;
      }
      // The word after --db is consumed here whatever it looks like. The option may stand anywhere
      // after the verb: "export T --db D --out F" leaves T, --out, F in rest, in that order.
      a.databaseFolder = words[++i];
    } else {
      a.rest << words[i];
    }
  }
  for (const Verb& v : verbs()) {
    if (name != QLatin1String(v.name)) continue;
    const int code = v.run(a);
    if (code == kUsage) complain(QStringLiteral("用法：quorvane-admin %1 [--db 数据库文件夹]").arg(QString::fromUtf8(v.usage)));
    return code;
  }
  complain(QStringLiteral("没有“%1”这个命令。").arg(name));
  help();
  return kUsage;
}

}  // namespace
}  // namespace quorvane::admin

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Taken from Qt and not from argv, because on Windows Qt reads the Unicode command line, which
  // keeps Chinese folder names intact. The first entry is the program name and is dropped next.
  QStringList words = QCoreApplication::arguments();
  words.removeFirst();
  return quorvane::admin::run(words);
}
