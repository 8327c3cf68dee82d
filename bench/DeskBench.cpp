// The writing desk per keystroke: a 七律 (杜甫's 登高) and a long 词 (苏轼's 沁园春) typed
// one character at a time, each keystroke timed three ways: the check alone (DeskCheck),
// the check with the page's layout (PoemLayout, at the desk's page width), and the whole
// desk (VerseDesk offscreen: the character inserted, the check, the page laid out and its
// marks placed, the verdict and the departures shown, the page painted). Then a paste of
// 10,000 characters, which the check reads up to its limit. No server.
//
//   lumo-desk-bench [--runs N]   (N times over each text, default 20)

#include "browser/PoemCanvas.h"
#include "browser/PoemPage.h"
#include "desk/DeskCheck.h"
#include "deskui/VerseDesk.h"
#include "page/PageStyle.h"
#include "page/PoemLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

const char *const height = "風急天高猿嘯哀，渚清沙白鳥飛回。\n無邊落木蕭蕭下，不盡長江滾滾來。\n"
                           "萬里悲秋常作客，百年多病獨登臺。\n艱難苦恨繁霜鬢，潦倒新停濁酒杯。";
const char *const garden =
    "孤馆灯青，野店鸡号，旅枕梦残。\n渐月华收练，晨霜耿耿，云山摛锦，朝露清清。\n"
    "世路无穷，劳生有限，似此区区长鲜欢。\n微吟罢，凭征鞍无语，往事千端。\n"
    "当时共客长安。\n似二陆初来俱少年。\n"
    "有笔头千字，胸中万卷，致君尧舜，此事何难。\n"
    "用舍由时，行藏在我，袖手何妨闲处看。\n身长健，但优游卒岁，且斗尊前。";

struct Figures
{
    QList<double> ms;
    double median() const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0 : v.at(v.size() / 2);
    }
    double p99() const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0 : v.at(std::min<qsizetype>(v.size() - 1, v.size() * 99 / 100));
    }
    double max() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

void print(const QString &what, const Figures &f)
{
    out << "  " << what << ": median " << QString::number(f.median(), 'f', 3) << " ms, 99th "
        << QString::number(f.p99(), 'f', 3) << " ms, max " << QString::number(f.max(), 'f', 3)
        << " ms (" << f.ms.size() << " keystrokes)" << Qt::endl;
}

double since(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

void typed(const QString &name, const QString &text, int runs)
{
    PageStyle style;
    style.font.setFamily(PageStyle::serifFamily(false, style.font.family()));
    style.font.setPointSizeF(16);
    Figures check, laid, desk;
    for (int run = 0; run < runs; ++run) {
        VerseDesk window(nullptr);
        window.resize(1200, 700);
        window.show();
        QApplication::processEvents();
        auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("deskText"));
        auto *page = window.findChild<PoemPage *>(QStringLiteral("deskPage"));
        for (int i = 1; i <= text.size(); ++i) {
            const QString prefix = text.left(i);
            QElapsedTimer t;
            t.start();
            const DeskCheck c = DeskCheck::of(prefix, {});
            check.ms << since(t);
            t.restart();
            const DeskCheck again = DeskCheck::of(prefix, {});
            PoemLayout::lay(again.text().text(), 560, style);
            laid.ms << since(t);
            // The whole desk: the keystroke into the editor, then what its check shows.
            t.restart();
            editor->moveCursor(QTextCursor::End);
            editor->insertPlainText(text.mid(i - 1, 1));
            window.recheck();
            page->canvas()->repaint();
            desk.ms << since(t);
            if (run == 0 && i == text.size())
                out << name << ": " << c.verdict() << Qt::endl;
        }
    }
    print(QStringLiteral("DeskCheck"), check);
    print(QStringLiteral("DeskCheck + PoemLayout"), laid);
    print(QStringLiteral("VerseDesk (keystroke, check, page, paint)"), desk);
}

void pasted(int runs)
{
    QString paste;
    while (paste.size() < 10000)
        paste += QString::fromUtf8(height) + QLatin1Char('\n');
    paste.truncate(10000);
    Figures whole;
    QString said;
    for (int run = 0; run < runs; ++run) {
        VerseDesk window(nullptr);
        window.show();
        QApplication::processEvents();
        auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("deskText"));
        auto *page = window.findChild<PoemPage *>(QStringLiteral("deskPage"));
        QElapsedTimer t;
        t.start();
        editor->insertPlainText(paste);
        window.recheck();
        page->canvas()->repaint();
        whole.ms << since(t);
        said = window.check().verdict().left(40);
    }
    out << "A paste of 10,000 characters: " << said << "…" << Qt::endl;
    print(QStringLiteral("VerseDesk (paste, check, page, paint)"), whole);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 20;
    const QStringList args = app.arguments();
    const qsizetype r = args.indexOf(QStringLiteral("--runs"));
    if (r > 0 && r + 1 < args.size())
        runs = args.at(r + 1).toInt();
    // The tables are read once, before the first keystroke is timed.
    DeskCheck::of(QString::fromUtf8(height), {});
    typed(QStringLiteral("七律 登高"), QString::fromUtf8(height), runs);
    typed(QStringLiteral("沁园春 孤馆灯青"), QString::fromUtf8(garden), runs);
    pasted(runs);
    return 0;
}
