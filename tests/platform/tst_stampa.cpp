#include "common/tqVersioni.h"
#include "platform/cAvanzamentoStampe.h"
#include "platform/cMotoreStampa.h"
#include "platform/frmAnteprimaStampa.h"
#include "platform/frmAvanzamentoStampa.h"
#include "support/MessaggiScriptati.h"
#include "support/ParolePdf.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>

namespace tst_stampa {

namespace {

using namespace ParolePdf;

// The words of each page joined by blanks, in reading order.
QStringList TestiPagine(const QString &pdf)
{
    QStringList pagine;
    for (const Parola &w : Parole(pdf)) {
        while (pagine.size() < w.pagina)
            pagine.append(QString());
        QString &t = pagine[w.pagina - 1];
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + w.testo;
    }
    return pagine;
}

int NumeroPagine(const QString &pdf)
{
    const QString info = Esegui(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestStampa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void righeSuPiuPagine();
    void segnapostoPerPagina_data();
    void segnapostoPerPagina();
    void segnapostoIntestazionePerDocumento();
    void segnapostoSuPiuRighe();
    void numeroPaginaPerDocumento();
    void copiePerDocumento();
    void piedeDaFineCorpo();
    void allineamenti_data();
    void allineamenti();
    void carattereIncorporato();
    void celleACapo();
    void yEsplicitaSopraIlCorpo();
    void rigaInteraSullaPaginaNuova();
    void rigaVuotaAvanza();
    void righeDistanziateSuPiuPagine();
    void lavoroVuotoUnaPagina();
    void fineDocumentoSenzaScritto();
    void immagineDalContenuto();
    void riquadroELinea();
    void annullaAllAvvio();
    void interruzioneEAvanzamento();
    void avanzamentoDellEsecuzione();
    void larghezzeTraLavori();
    void uscitaFile_data();
    void uscitaFile();
    void fileNonScrivibile();
    void esportazioneComeScritta();
    void anteprimaMostraLePagine();
    void pagineDisegnateAFineDocumento_data();
    void pagineDisegnateAFineDocumento();
    void lavoroNonChiusoSenzaFile_data();
    void lavoroNonChiusoSenzaFile();
    void allegatoScrittoAlSuoPosto_data();
    void allegatoScrittoAlSuoPosto();
    void fileComeLePagineTenute();

private:
    static void Documenti(cMotoreStampa &m, int documenti);
    QString Chiudi(cMotoreStampa &m);
    static void Modello(cMotoreStampa &m, const QString &intestazione, const QString &piede);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_tmp;
    QWidget m_finestra;
};

void TestStampa::initTestCase()
{
    // A private temporary folder, so that the job's own files land in the test's folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dir->setAutoRemove(!qEnvironmentVariableIsSet("VELMORASTI_CONSERVA_STAMPE"));
    if (!m_dir->autoRemove())
        qInfo() << "stampe conservate in" << m_dir->path();
    m_tmp = m_dir->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(m_tmp));
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
}

void TestStampa::init()
{
    const QString cartella = m_dir->filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                             QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(cartella));
    cMotoreStampa::ImpostaProva({cartella, DestinazioneStampa::Anteprima, -1});
}

void TestStampa::cleanup()
{
    cMotoreStampa::TogliProva();
}

QString TestStampa::Chiudi(cMotoreStampa &m)
{
    if (!m.ChiudiStampa())
        return QString();
    return m.FileScritto();
}

void TestStampa::Modello(cMotoreStampa &m, const QString &intestazione, const QString &piede)
{
    m.IniziaDocumento();
    m.Carattere().Name = QStringLiteral("Arial");
    m.IniziaIntestazione();
    m.Carattere().Size = 12;
    m.ScriviTesto(intestazione, 1, 10, 20, true);
    m.FineIntestazione();
    m.IniziaPiede();
    m.Carattere().Size = 9;
    m.ScriviTesto(piede, 1, 0, 20, true);
    m.FinePiede();
    m.Carattere().Size = 10;
}

// Documents of one, two and three pages in turn, each with its page numbers
// and its own footer value.
void TestStampa::Documenti(cMotoreStampa &m, int documenti)
{
    for (int d = 1; d <= documenti; ++d) {
        m.SostituisciSegnaposto(QStringLiteral("TOTALE"), QStringLiteral("Totale%1").arg(d));
        for (int i = 1; i <= 80 * ((d - 1) % 3) + 5; ++i) {
            m.ScriviTesto(QStringLiteral("Doc%1Riga%2").arg(d).arg(i), 1, 0, 20, true);
            m.ImpostaAvanzamento(d);
        }
        m.FineDocumento();
    }
}

// 80 lines run over several pages, each with the header and the footer, and
// no line is lost or printed twice.
void TestStampa::righeSuPiuPagine()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Elenco"), QStringLiteral("Piede"));
    m.DefinisciColonna(1, 20, 100, 1);
    QVERIFY(m.IniziaStampa(QStringLiteral("Righe"), 0, 0, 0, 0, 80));
    for (int i = 1; i <= 80; ++i) {
        m.ScriviCella(1, QStringLiteral("Riga%1").arg(i));
        m.RigaSuccessiva();
    }
    const QString pdf = Chiudi(m);
    QVERIFY(!pdf.isEmpty());
    const int pagine = NumeroPagine(pdf);
    QVERIFY2(pagine >= 2, qPrintable(QString::number(pagine)));
    const QList<Parola> parole = Parole(pdf);
    QCOMPARE(Cerca(parole, QStringLiteral("Elenco")).size(), pagine);
    QCOMPARE(Cerca(parole, QStringLiteral("Piede")).size(), pagine);
    const double piedeY = Cerca(parole, QStringLiteral("Piede")).first().y0;
    int attesa = 1;
    double ultimaY = 0;
    int ultimaPagina = 1;
    for (const Parola &w : parole) {
        if (!w.testo.startsWith(QLatin1String("Riga")))
            continue;
        QCOMPARE(w.testo, QStringLiteral("Riga%1").arg(attesa++));
        QVERIFY(w.y1 < piedeY);
        if (w.pagina == ultimaPagina)
            QVERIFY(w.y0 > ultimaY);
        ultimaPagina = w.pagina;
        ultimaY = w.y0;
    }
    QCOMPARE(attesa, 81);
    for (const Parola &w : Cerca(parole, QStringLiteral("Piede")))
        QVERIFY(qAbs(w.y0 - piedeY) < 0.01);
}

// The footer's placeholder shows on each page the value in force when the page
// was completed: blanked after each line and set after the last, the total is
// on the last page only; set after each line, it runs with the lines.
void TestStampa::segnapostoPerPagina_data()
{
    QTest::addColumn<bool>("progressivo");
    QTest::newRow("totale sull'ultima pagina") << false;
    QTest::newRow("totale progressivo") << true;
}

void TestStampa::segnapostoPerPagina()
{
    QFETCH(bool, progressivo);
    cMotoreStampa m;
    Modello(m, QStringLiteral("Elenco"), QStringLiteral("Totale (.totale.)"));
    m.DefinisciColonna(1, 20, 100, 1);
    QVERIFY(m.IniziaStampa(QStringLiteral("Totali"), 0, 0, 0, 0, 80));
    for (int i = 1; i <= 80; ++i) {
        m.ScriviCella(1, QStringLiteral("R%1").arg(i));
        m.RigaSuccessiva();
        m.SostituisciSegnaposto(QStringLiteral("(.TOTALE.)"), progressivo ? QStringLiteral("T%1").arg(i) : QString());
    }
    if (!progressivo)
        m.SostituisciSegnaposto(QStringLiteral("(.Totale.)"), QStringLiteral("T80"));
    const QString pdf = Chiudi(m);
    const QList<Parola> parole = Parole(pdf);
    const int pagine = NumeroPagine(pdf);
    QVERIFY(pagine >= 2);
    for (int p = 1; p <= pagine; ++p) {
        int ultima = 0;
        QString totale;
        for (const Parola &w : parole) {
            if (w.pagina != p)
                continue;
            if (w.testo.startsWith(QLatin1Char('R')))
                ultima = w.testo.mid(1).toInt();
            else if (w.testo.startsWith(QLatin1Char('T')) && w.testo != QLatin1String("Totale"))
                totale = w.testo;
        }
        if (progressivo || p == pagine)
            QCOMPARE(totale, QStringLiteral("T%1").arg(ultima));
        else
            QCOMPARE(totale, QString());
    }
}

// A header placeholder set per document shows each document's value.
void TestStampa::segnapostoIntestazionePerDocumento()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Cliente (.CLIENTE.)"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Documenti")));
    for (const QString &c : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
        m.SostituisciSegnaposto(QStringLiteral("CLIENTE"), c);
        m.ScriviTesto(QStringLiteral("Corpo") + c, 1, 0, 20, true);
        m.FineDocumento();
    }
    const QString pdf = Chiudi(m);
    QCOMPARE(TestiPagine(pdf), (QStringList{QStringLiteral("Cliente Alfa CorpoAlfa Piede"),
                                            QStringLiteral("Cliente Beta CorpoBeta Piede")}));
}

// A value of several lines prints line under line, each on the text's alignment.
void TestStampa::segnapostoSuPiuRighe()
{
    cMotoreStampa m;
    m.IniziaDocumento();
    m.IniziaPiede();
    m.Carattere().Size = 9;
    m.ScriviTesto(QStringLiteral("(.PIEDE.)"), 1, 2, 20);
    m.ScriviTesto(QStringLiteral("(.AVVISO.)"), 6, 20, 20);
    m.FinePiede();
    m.FineCorpo(200);
    QVERIFY(m.IniziaStampa(QStringLiteral("Righe")));
    m.SostituisciSegnaposto(QStringLiteral("PIEDE"), QStringLiteral("Uno\r\nDue\r\n\r\nTre"));
    m.SostituisciSegnaposto(QStringLiteral("AVVISO"), QStringLiteral("Corto\r\nRiga lunga"));
    m.ScriviTesto(QStringLiteral("Corpo"), 1, 0, 20, true);
    const QList<Parola> parole = Parole(Chiudi(m));
    const Parola uno = Cerca(parole, QStringLiteral("Uno")).value(0);
    const Parola due = Cerca(parole, QStringLiteral("Due")).value(0);
    const Parola tre = Cerca(parole, QStringLiteral("Tre")).value(0);
    QVERIFY(!uno.testo.isEmpty() && !due.testo.isEmpty() && !tre.testo.isEmpty());
    QVERIFY(due.y0 > uno.y1 - 0.5);
    QVERIFY(tre.y0 - due.y0 > 1.5 * (due.y0 - uno.y0)); // the empty line keeps its place
    QCOMPARE(uno.x0, due.x0);
    const Parola corto = Cerca(parole, QStringLiteral("Corto")).value(0);
    const Parola riga = Cerca(parole, QStringLiteral("Riga")).value(0);
    const Parola lunga = Cerca(parole, QStringLiteral("lunga")).value(0);
    QVERIFY(riga.y0 > corto.y1 - 0.5);
    QVERIFY(qAbs((corto.x0 + corto.x1) / 2 - 105) < 0.5);
    QVERIFY(qAbs((riga.x0 + lunga.x1) / 2 - 105) < 0.5);
}

// "[.PAGINA.]" counts the pages of each document.
void TestStampa::numeroPaginaPerDocumento()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Pag. [.PAGINA.]"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Pagine")));
    QCOMPARE(m.PaginaCorrente(), 1);
    for (int i = 0; i < 70; ++i)
        m.ScriviTesto(QStringLiteral("x"), 1, 0, 20, true);
    QCOMPARE(m.PaginaCorrente(), 2);
    m.FineDocumento();
    QCOMPARE(m.PaginaCorrente(), 1);
    m.ScriviTesto(QStringLiteral("y"), 1, 0, 20, true);
    const QString pdf = Chiudi(m);
    QStringList numeri;
    const QList<Parola> parole = Parole(pdf);
    for (qsizetype i = 0; i + 1 < parole.size(); ++i)
        if (parole[i].testo == QLatin1String("Pag."))
            numeri << parole[i + 1].testo;
    QCOMPARE(numeri, (QStringList{"1", "2", "1"}));
}

// Copies print each document n times in a row.
void TestStampa::copiePerDocumento()
{
    cMotoreStampa m;
    m.NumeroCopie(2);
    Modello(m, QStringLiteral("Intestazione"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Copie")));
    for (const QString &d : {QStringLiteral("DocA"), QStringLiteral("DocB")}) {
        m.ScriviTesto(d, 1, 0, 20, true);
        m.FineDocumento();
    }
    const QString pdf = Chiudi(m);
    QStringList documenti;
    for (const Parola &w : Parole(pdf))
        if (w.testo.startsWith(QLatin1String("Doc")))
            documenti << QStringLiteral("%1:%2").arg(w.pagina).arg(w.testo);
    QCOMPARE(documenti, (QStringList{"1:DocA", "2:DocA", "3:DocB", "4:DocB"}));
}

// The footer band starts at FineCorpo: y 50 in the band is 248 mm on the page.
void TestStampa::piedeDaFineCorpo()
{
    cMotoreStampa m;
    m.IniziaDocumento();
    m.IniziaIntestazione();
    m.FineIntestazione();
    m.IniziaPiede();
    m.ScriviTesto(QStringLiteral("Banda"), 1, 50, 20, true);
    m.FinePiede();
    m.FineCorpo(198);
    QVERIFY(m.IniziaStampa(QStringLiteral("Piede")));
    const QString pdf = Chiudi(m);
    const QList<Parola> w = Cerca(Parole(pdf), QStringLiteral("Banda"));
    QCOMPARE(w.size(), 1);
    // The text's top is at 248 mm; its box starts within the font's ascent.
    QVERIFY2(w.first().y0 >= 248 - 0.3 && w.first().y0 < 250, qPrintable(QString::number(w.first().y0)));
    QVERIFY(qAbs(w.first().x0 - 20) < 0.5);
}

// Where a text lands for each alignment code, read back from the PDF.
void TestStampa::allineamenti_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("allineamento");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("lato"); // the edge checked: "inizio", "fine", "centro"
    QTest::addColumn<double>("atteso");
    QTest::newRow("1 parte da x") << 1 << 1 << 30.0 << "inizio" << 30.0;
    QTest::newRow("2 finisce a x") << 1 << 2 << 150.0 << "fine" << 150.0;
    QTest::newRow("3 centrato su x") << 1 << 3 << 100.0 << "centro" << 100.0;
    QTest::newRow("4 margine sinistro") << 1 << 4 << 0.0 << "inizio" << 10.0;
    QTest::newRow("5 margine destro") << 1 << 5 << 0.0 << "fine" << 200.0;
    QTest::newRow("6 centro pagina") << 1 << 6 << 0.0 << "centro" << 105.0;
    QTest::newRow("2 orizzontale") << 2 << 2 << 285.0 << "fine" << 285.0;
    QTest::newRow("6 orizzontale") << 2 << 6 << 0.0 << "centro" << 148.5;
}

void TestStampa::allineamenti()
{
    QFETCH(int, tipo);
    QFETCH(int, allineamento);
    QFETCH(double, x);
    QFETCH(QString, lato);
    QFETCH(double, atteso);
    cMotoreStampa m;
    m.TipoStampa(tipo);
    m.IniziaDocumento();
    QVERIFY(m.IniziaStampa(QStringLiteral("Allineamenti")));
    m.Carattere().Size = 9.5;
    m.ScriviTesto(QStringLiteral("1.234,50"), allineamento, 100, x, true);
    const QList<Parola> w = Cerca(Parole(Chiudi(m)), QStringLiteral("1.234,50"));
    QCOMPARE(w.size(), 1);
    const double valore = lato == QLatin1String("inizio") ? w.first().x0
                          : lato == QLatin1String("fine") ? w.first().x1
                                                          : (w.first().x0 + w.first().x1) / 2;
    // 0.5 pt.
    QVERIFY2(qAbs(valore - atteso) <= 0.5 * MmPerPunto, qPrintable(QString::number(valore)));
}

// "Arial" prints as Liberation Sans, embedded, bold and italic as asked; "€" prints.
void TestStampa::carattereIncorporato()
{
    cMotoreStampa m;
    m.IniziaDocumento();
    QVERIFY(m.IniziaStampa(QStringLiteral("Caratteri")));
    m.Carattere().Name = QStringLiteral("Arial");
    m.ScriviTesto(QStringLiteral("Importo € 10,00"), 1, 50, 20, true);
    m.Carattere().Bold = true;
    m.ScriviTesto(QStringLiteral("Grassetto"), 1, 0, 20, true);
    m.Carattere().Bold = false;
    m.Carattere().Italic = true;
    m.ScriviTesto(QStringLiteral("Corsivo"), 1, 0, 20, true);
    const QString pdf = Chiudi(m);
    QVERIFY(TestiPagine(pdf).value(0).contains(QStringLiteral("Importo € 10,00")));
    const QStringList font = Esegui(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n')).mid(2);
    QStringList nomi;
    for (const QString &riga : font) {
        if (riga.trimmed().isEmpty())
            continue;
        const QStringList campi = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(riga.contains(QLatin1String(" yes ")), qPrintable(riga)); // embedded
        nomi << campi.first().section(QLatin1Char('+'), -1);
    }
    nomi.removeDuplicates();
    nomi.sort();
    QCOMPARE(nomi, (QStringList{"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic"}));
}

// A cell wraps at words in its column and keeps its CR LF; the line is as
// tall as its tallest cell; a cell prints on its own line only.
void TestStampa::celleACapo()
{
    cMotoreStampa m;
    m.IniziaDocumento();
    m.DefinisciColonna(1, 20, 30, 1);
    m.DefinisciColonna(2, 100, 40, 2);
    QVERIFY(m.IniziaStampa(QStringLiteral("Celle")));
    m.ScriviTesto(QString(), 1, 50, 20);
    m.ScriviCella(1, QStringLiteral("uno due tre quattro cinque sei sette otto"));
    m.ScriviCella(2, QStringLiteral("Alto\r\nBasso"), true);
    m.ScriviCella(2, QStringLiteral("Dopo"), true);
    const QList<Parola> parole = Parole(Chiudi(m));
    double destra = 0;
    double fondoCella1 = 0;
    for (const Parola &w : parole) {
        if (w.x0 < 60) {
            QVERIFY2(w.x1 <= 50 + 0.2, qPrintable(w.testo));
            fondoCella1 = std::max(fondoCella1, w.y1);
        }
    }
    QVERIFY(Cerca(parole, QStringLiteral("otto")).first().y0 > Cerca(parole, QStringLiteral("uno")).first().y1);
    const Parola alto = Cerca(parole, QStringLiteral("Alto")).first();
    const Parola basso = Cerca(parole, QStringLiteral("Basso")).first();
    const Parola dopo = Cerca(parole, QStringLiteral("Dopo")).first();
    destra = basso.x1;
    QVERIFY(qAbs(destra - 140) <= 0.5 * MmPerPunto);
    QVERIFY(basso.y0 > alto.y1 - 0.1);
    QVERIFY(dopo.y0 > fondoCella1 - 0.1); // under the whole first line
    QCOMPARE(Cerca(parole, QStringLiteral("Alto")).size(), 1);
}

// An explicit y moves the current line, also above the body, and breaks no page.
void TestStampa::yEsplicitaSopraIlCorpo()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    m.InizioCorpo(100);
    m.FineCorpo(250);
    QVERIFY(m.IniziaStampa(QStringLiteral("Y")));
    m.ScriviTesto(QStringLiteral("Sopra"), 1, 60, 20);
    m.ScriviTesto(QStringLiteral("Seguito"), 1, 0, 0, true);
    m.ScriviTesto(QStringLiteral("Sotto"), 1, 0, 20, true);
    m.ScriviTesto(QStringLiteral("Fondo"), 1, 249, 20, true);
    const QString pdf = Chiudi(m);
    QCOMPARE(NumeroPagine(pdf), 1);
    const QList<Parola> parole = Parole(pdf);
    // x 0 follows the previous text at once: one word on the line.
    const QList<Parola> riga = Cerca(parole, QStringLiteral("SopraSeguito"));
    QCOMPARE(riga.size(), 1);
    const Parola sopra = riga.first();
    const Parola sotto = Cerca(parole, QStringLiteral("Sotto")).first();
    QVERIFY(sopra.y0 >= 59.7 && sopra.y0 < 61);
    QVERIFY(sotto.y0 > sopra.y1 - 0.1 && sotto.y0 < 70);
    QVERIFY(Cerca(parole, QStringLiteral("Fondo")).first().y0 > 248.5);
}

// A line that would end below the body goes whole to the next page: a cell
// of three lines is never split across two pages.
void TestStampa::rigaInteraSullaPaginaNuova()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    m.InizioCorpo(50);
    m.FineCorpo(100);
    m.DefinisciColonna(1, 20, 100, 1);
    QVERIFY(m.IniziaStampa(QStringLiteral("Intera")));
    int righe = 0;
    while (m.PaginaCorrente() == 1 && righe < 100) {
        m.ScriviCella(1, QStringLiteral("Prima\r\nSeconda\r\nTerza"), true);
        ++righe;
    }
    const QString pdf = Chiudi(m);
    QCOMPARE(NumeroPagine(pdf), 2);
    const QList<Parola> parole = Parole(pdf);
    for (const QString &t : {QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza")}) {
        const QList<Parola> w = Cerca(parole, t);
        QCOMPARE(w.size(), righe);
        QCOMPARE(w.last().pagina, 2);
        QVERIFY(w.last().y0 >= 50 - 0.3 && w.last().y0 < 62);
        for (const Parola &p : w)
            QVERIFY2(p.y1 <= 100.5, qPrintable(QString::number(p.y1)));
    }
}

// RigaSuccessiva moves down on an empty line too, by the font's height, and
// the header's current line starts at the page's top.
void TestStampa::rigaVuotaAvanza()
{
    cMotoreStampa m;
    m.IniziaDocumento();
    m.IniziaIntestazione();
    m.ScriviTesto(QStringLiteral("Cima"), 1, 0, 20, true);
    m.FineIntestazione();
    QVERIFY(m.IniziaStampa(QStringLiteral("Vuote")));
    m.ScriviTesto(QStringLiteral("A"), 1, 100, 20, true);
    m.RigaSuccessiva();
    m.RigaSuccessiva();
    m.ScriviTesto(QStringLiteral("B"), 1, 0, 20, true);
    const QList<Parola> parole = Parole(Chiudi(m));
    QVERIFY(Cerca(parole, QStringLiteral("Cima")).first().y0 < 1);
    const double passo = Cerca(parole, QStringLiteral("B")).first().y0 - Cerca(parole, QStringLiteral("A")).first().y0;
    // Three lines of 10 points (about 4 mm each).
    QVERIFY2(passo > 3 * 3.5 && passo < 3 * 4.5, qPrintable(QString::number(passo)));
}

// Lines one empty line apart run over several pages: on each page they follow
// one another from the body's top, none over another.
void TestStampa::righeDistanziateSuPiuPagine()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Elenco"), QStringLiteral("Piede"));
    m.InizioCorpo(100);
    m.FineCorpo(200);
    m.DefinisciColonna(1, 20, 100, 1);
    QVERIFY(m.IniziaStampa(QStringLiteral("Righe")));
    for (int i = 1; i <= 40; ++i) {
        m.RigaSuccessiva();
        m.ScriviCella(1, QStringLiteral("Riga%1").arg(i));
        m.RigaSuccessiva();
    }
    const QList<Parola> parole = Parole(Chiudi(m));
    QVERIFY(Cerca(parole, QStringLiteral("Riga40")).first().pagina >= 3);
    int pagina = 0;
    double sopra = 0;
    for (int i = 1; i <= 40; ++i) {
        const Parola w = Cerca(parole, QStringLiteral("Riga%1").arg(i)).first();
        QVERIFY(w.y0 > 99.5 && w.y1 < 200.5);
        if (w.pagina == pagina)
            QVERIFY2(w.y0 - sopra > 7, qPrintable(QStringLiteral("Riga%1").arg(i)));
        pagina = w.pagina;
        sopra = w.y0;
    }
}

// A job with nothing written still gives one page with its header and footer.
void TestStampa::lavoroVuotoUnaPagina()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Vuoto")));
    const QString pdf = Chiudi(m);
    QCOMPARE(NumeroPagine(pdf), 1);
    QCOMPARE(TestiPagine(pdf), QStringList{QStringLiteral("Testata Piede")});
}

// FineDocumento with nothing written since adds no page.
void TestStampa::fineDocumentoSenzaScritto()
{
    cMotoreStampa m;
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Fine")));
    m.FineDocumento();
    m.ScriviTesto(QStringLiteral("Uno"), 1, 0, 20, true);
    m.FineDocumento();
    m.FineDocumento();
    const QString pdf = Chiudi(m);
    QCOMPARE(NumeroPagine(pdf), 1);
}

// A picture is read by its content whatever its name, at its own size for 0/0.
void TestStampa::immagineDalContenuto()
{
    const QString logo = m_dir->filePath(QStringLiteral("LOGO.IMG"));
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setDotsPerMeterX(7874); // 200 dpi: 25.4 x 12.7 mm
    img.setDotsPerMeterY(7874);
    QVERIFY(img.save(logo, "PNG"));
    cMotoreStampa m;
    m.IniziaDocumento();
    m.IniziaIntestazione();
    m.StampaImmagine(50, 50, logo, 0, 0);
    m.FineIntestazione();
    QVERIFY(m.IniziaStampa(QStringLiteral("Logo")));
    const QString pdf = Chiudi(m);
    const QString radice = m_dir->filePath(QStringLiteral("logo"));
    Esegui(QStringLiteral("pdftoppm"), {"-r", "254", "-gray", "-singlefile", pdf, radice});
    QImage pagina(radice + QStringLiteral(".pgm"));
    QVERIFY(!pagina.isNull());
    // 10 pixels per millimetre.
    auto scuro = [&](double xmm, double ymm) { return qGray(pagina.pixel(int(xmm * 10), int(ymm * 10))) < 64; };
    QVERIFY(scuro(51, 51));
    QVERIFY(scuro(74.4, 62.2));
    QVERIFY(!scuro(76.4, 55));
    QVERIFY(!scuro(60, 63.7));
    QVERIFY(!scuro(49, 55));
}

// Riquadro draws a box for True (-1) and a line otherwise, where it is told.
void TestStampa::riquadroELinea()
{
    cMotoreStampa m;
    m.IniziaDocumento();
    QVERIFY(m.IniziaStampa(QStringLiteral("Riquadri")));
    m.Riquadro(20, 20, 60, 40, -1, 0, 1, 0, 1, 0);
    m.Riquadro(20, 60, 100, 60, 0, 0, 1, 0, 1, 0);
    const QString pdf = Chiudi(m);
    const QString radice = m_dir->filePath(QStringLiteral("riquadri"));
    Esegui(QStringLiteral("pdftoppm"), {"-r", "254", "-gray", "-singlefile", pdf, radice});
    QImage pagina(radice + QStringLiteral(".pgm"));
    QVERIFY(!pagina.isNull());
    auto scuro = [&](double xmm, double ymm) { return qGray(pagina.pixel(int(xmm * 10), int(ymm * 10))) < 128; };
    QVERIFY(scuro(40, 20));  // top edge
    QVERIFY(scuro(20, 30));  // left edge
    QVERIFY(scuro(60, 30));  // right edge
    QVERIFY(scuro(40, 40));  // bottom edge
    QVERIFY(!scuro(40, 30)); // not filled
    QVERIFY(scuro(80, 60));  // the line
    QVERIFY(!scuro(80, 61));
    QVERIFY(!scuro(19, 60));
}

// Annulla at the start: IniziaStampa answers False and nothing is written.
void TestStampa::annullaAllAvvio()
{
    const QString cartella = m_dir->filePath(QStringLiteral("annulla"));
    QVERIFY(QDir().mkpath(cartella));
    cMotoreStampa::ImpostaProva({cartella, DestinazioneStampa::Annulla, -1});
    {
        cMotoreStampa m;
        m.FormProprietario(&m_finestra);
        Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
        QVERIFY(!m.IniziaStampa(QStringLiteral("Annullata")));
        QVERIFY(!m_finestra.findChild<frmAvanzamentoStampa *>());
    }
    QVERIFY(QDir(cartella).entryList(QDir::Files).isEmpty());
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

// The progress window belongs to the owner; a cancel turns Interrotta True.
void TestStampa::interruzioneEAvanzamento()
{
    cMotoreStampa::ImpostaProva({m_dir->path(), DestinazioneStampa::Anteprima, 3});
    cMotoreStampa m;
    m.FormProprietario(&m_finestra);
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Avanzamento"), 0, 0, 0, 0, 10));
    QCOMPARE(m_finestra.findChildren<frmAvanzamentoStampa *>().size(), 1);
    int righe = 0;
    for (int i = 1; i <= 10 && !m.Interrotta(); ++i) {
        m.ImpostaAvanzamento(i);
        QCOMPARE(m.LeggiAvanzamento(), i);
        m.ScriviTesto(QStringLiteral("Riga"), 1, 0, 20, true);
        ++righe;
    }
    QCOMPARE(righe, 3);
    QVERIFY(m.ChiudiStampa());
    QVERIFY(m_finestra.findChildren<frmAvanzamentoStampa *>().isEmpty());
    QCOMPARE(Cerca(Parole(m.FileScritto()), QStringLiteral("Riga")).size(), 3);
}

// A run of a job per document under its own progress: one window, the run's,
// for every job; its Annulla is the run's to read, the job in hand goes on to
// its end; the window goes with the run.
void TestStampa::avanzamentoDellEsecuzione()
{
    const auto finestre = [this] { return m_finestra.findChildren<frmAvanzamentoStampa *>(); };
    {
        cAvanzamentoStampe esecuzione(&m_finestra, QStringLiteral("Creazione"), 2);
        QCOMPARE(finestre().size(), 1);
        QCOMPARE(finestre().first()->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(),
                 QStringLiteral("Creazione"));
        for (int documento = 1; documento <= 2; ++documento) {
            cMotoreStampa m;
            m.FormProprietario(&m_finestra);
            m.TitoloDocumento(QStringLiteral("__ALLEGATO__"));
            Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
            QVERIFY(m.IniziaStampa(QStringLiteral("Fattura *#1"), 0, 0, 0, 0, 3));
            QCOMPARE(finestre().size(), 1);
            if (documento == 1)
                QTest::mouseClick(finestre().first()->findChild<QPushButton *>(QStringLiteral("cmdAnnulla")),
                                  Qt::LeftButton);
            m.ScriviTesto(QStringLiteral("Riga"), 1, 0, 20, true);
            m.ImpostaAvanzamento(1);
            QVERIFY(!m.Interrotta());
            QVERIFY(m.ChiudiStampa());
            QVERIFY(esecuzione.Interrotta());
            esecuzione.ImpostaAvanzamento(documento);
            QCOMPARE(finestre().size(), 1);
            QCOMPARE(finestre().first()->LeggiAvanzamento(), 50 * documento);
        }
    }
    QVERIFY(finestre().isEmpty());
}

// A width measured once is taken again by the next jobs in the same font:
// the documents of a run (a PDF each) shape their captions and amounts once.
void TestStampa::larghezzeTraLavori()
{
    const auto lavoro = [this](const QStringList &testi, bool grassetto) {
        cMotoreStampa m;
        Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
        m.Carattere().Bold = grassetto;
        m.DefinisciColonna(1, 100, 90, 2);
        QVERIFY(m.IniziaStampa(QStringLiteral("Larghezze")));
        for (const QString &t : testi) {
            m.ScriviTesto(t, 2, 0, 190);
            m.ScriviCella(1, t, true);
        }
        QVERIFY(!Chiudi(m).isEmpty());
    };
    const QStringList testi{QStringLiteral("Totale imponibile 1.234,56"), QStringLiteral("Aliq. 22,00")};
    lavoro(testi, false);
    const qint64 dopoIlPrimo = cMotoreStampa::TestiMisurati();
    lavoro(testi, false);
    QCOMPARE(cMotoreStampa::TestiMisurati(), dopoIlPrimo);
    // Another font measures its texts anew, and so does a new text.
    lavoro(testi, true);
    QCOMPARE(cMotoreStampa::TestiMisurati(), dopoIlPrimo + 2);
    lavoro({QStringLiteral("Totale documento 9.876,54")}, false);
    QCOMPARE(cMotoreStampa::TestiMisurati(), dopoIlPrimo + 3);
}

// Callers' files: "__ALLEGATO__" in the private temporary folder, "__POSTEL__"
// with the start title's marker as PDF or as the export; no dialog is asked.
void TestStampa::uscitaFile_data()
{
    QTest::addColumn<QString>("titoloDocumento");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("atteso"); // relative to the test folder; "TMP" is the temporary folder
    QTest::newRow("allegato") << "__ALLEGATO__"
                              << "Fattura *#1"
                              << "TMP/__ALLEGATO__.pdf";
    QTest::newRow("postel pdf") << "__POSTEL__/postel/Lotto"
                                << "Modulo dati per bollettazione *#1"
                                << "postel/Lotto.pdf";
    QTest::newRow("postel xls") << "__POSTEL__/postel/Lotto"
                                << "File Postel Excel #*1"
                                << "postel/Lotto.xls";
}

void TestStampa::uscitaFile()
{
    QFETCH(QString, titoloDocumento);
    QFETCH(QString, titolo);
    QFETCH(QString, atteso);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("postel"))));
    cMotoreStampa::ImpostaProva({m_dir->path(), DestinazioneStampa::Annulla, -1}); // any question would fail
    titoloDocumento.replace(QStringLiteral("__POSTEL__"), QStringLiteral("__POSTEL__") + m_dir->path());
    atteso =
        atteso.startsWith(QLatin1String("TMP/")) ? tqVersioni::CartellaTemp() + atteso.mid(4) : m_dir->filePath(atteso);
    QVERIFY(atteso.startsWith(m_dir->path()));
    QFile::remove(atteso);
    cMotoreStampa m;
    m.TitoloDocumento(titoloDocumento);
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    m.DefinisciColonnaEsportazione(1, 0, 0, 5);
    QVERIFY(m.IniziaStampa(titolo));
    m.ScriviCellaEsportazione(1, QStringLiteral("00100"));
    m.FineRigaEsportazione();
    m.ScriviTesto(QStringLiteral("Corpo"), 1, 0, 20, true);
    QVERIFY(m.ChiudiStampa());
    QCOMPARE(m.FileScritto(), atteso);
    QVERIFY(QFileInfo(atteso).isFile());
    if (atteso.endsWith(QLatin1String(".pdf")))
        QCOMPARE(TestiPagine(atteso), QStringList{QStringLiteral("Testata Corpo Piede")});
}

// A file that cannot be written is a message and no file, never a success.
void TestStampa::fileNonScrivibile()
{
    MessaggiScriptati messaggi;
    cMotoreStampa m;
    m.TitoloDocumento(QStringLiteral("__POSTEL__") + m_dir->filePath(QStringLiteral("manca/Lotto")));
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    QVERIFY(!m.IniziaStampa(QStringLiteral("Modulo *#1")));
    QCOMPARE(messaggi.conteggio(), 1);
    QVERIFY(messaggi.ultima().testo.contains(m_dir->filePath(QStringLiteral("manca/Lotto.pdf"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("manca"))));
}

// The export is one worksheet with the rows as written: amounts as numbers,
// dates as dates, codes and texts as typed.
void TestStampa::esportazioneComeScritta()
{
    cMotoreStampa m;
    m.TipoStampa(2);
    m.EsportazioneAttiva(true);
    m.TitoloDocumento(QStringLiteral("__POSTEL__") + m_dir->filePath(QStringLiteral("Esportazione")));
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    m.DefinisciColonnaEsportazione(1, 0, 0, 5);
    m.DefinisciColonnaEsportazione(2, 1, 0, 3);
    m.DefinisciColonnaEsportazione(3, 0, 0, 4);
    m.DefinisciColonnaEsportazione(4, 0, 0, 0);
    QVERIFY(m.IniziaStampa(QStringLiteral("File Postel Excel #*1"), -999, 15, 0, 0, 1));
    const QStringList intestazioni{"CAP", "IMPORTO", "SCADENZA", "NOME"};
    for (int c = 0; c < 4; ++c)
        m.ScriviCellaEsportazione(c + 1, intestazioni[c]);
    m.FineRigaEsportazione();
    m.ScriviCellaEsportazione(1, QStringLiteral("00100"));
    m.ScriviCellaEsportazione(2, QStringLiteral("1.234,50"));
    m.ScriviCellaEsportazione(3, QStringLiteral("31/01/2027"));
    m.ScriviCellaEsportazione(4, QStringLiteral("Rossi & C."));
    m.FineRigaEsportazione();
    QVERIFY(m.ChiudiStampa());
    QFile f(m_dir->filePath(QStringLiteral("Esportazione.xls")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList righe;
    int fogli = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Worksheet"))
            ++fogli;
        else if (xml.name() == QLatin1String("Row"))
            righe.append(QString());
        else if (xml.name() == QLatin1String("Data")) {
            QString tipo;
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("Type"))
                    tipo = a.value().toString();
            righe.last() += tipo + QLatin1Char(':') + xml.readElementText() + QLatin1Char('|');
        }
    }
    QCOMPARE(fogli, 1);
    QCOMPARE(righe, (QStringList{"String:CAP|String:IMPORTO|String:SCADENZA|String:NOME|",
                                 "String:00100|Number:1234.5|DateTime:2027-01-31T00:00:00.000|String:Rossi & C.|"}));
}

// The preview, as a user meets it: asked where the job goes, the user keeps
// the preview, which shows every page of the job.
void TestStampa::anteprimaMostraLePagine()
{
    cMotoreStampa::TogliProva();
    QStringList chiesti;
    ImpostaRisponditoreDestinazione([&](const QString &titolo) {
        chiesti << titolo;
        return DestinazioneStampa::Anteprima;
    });
    int pagineViste = -1;
    int tentativi = 0;
    bool aperta = false;
    std::function<void()> guarda = [&]() {
        auto *anteprima = qobject_cast<frmAnteprimaStampa *>(QApplication::activeModalWidget());
        if (!anteprima) {
            QTimer::singleShot(10, guarda);
            return;
        }
        aperta = true;
        auto *pagine = anteprima->findChild<QPrintPreviewWidget *>();
        if (pagine && pagine->pageCount() == 0 && ++tentativi < 100) {
            QTimer::singleShot(10, guarda);
            return;
        }
        pagineViste = pagine ? pagine->pageCount() : -1;
        anteprima->reject();
    };
    QTimer::singleShot(0, guarda);
    cMotoreStampa m;
    m.FormProprietario(&m_finestra);
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(QStringLiteral("Anteprima")));
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < (d == 0 ? 70 : 1); ++i)
            m.ScriviTesto(QStringLiteral("Riga"), 1, 0, 20, true);
        m.FineDocumento();
    }
    QVERIFY(m.ChiudiStampa());
    ImpostaRisponditoreDestinazione({});
    QCOMPARE(chiesti, QStringList{QStringLiteral("Anteprima")});
    QVERIFY(aperta);
    QCOMPARE(pagineViste, 3);
}

// A PDF output draws each document's pages, with their copies, when the
// document ends and holds none of them after: a batch of any length holds
// one document in memory. The file has every page, in order.
void TestStampa::pagineDisegnateAFineDocumento_data()
{
    QTest::addColumn<QString>("titoloDocumento");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("pdf") << QString() << QStringLiteral("Lotto");
    QTest::newRow("allegato") << QStringLiteral("__ALLEGATO__") << QStringLiteral("Lotto *#1");
}

void TestStampa::pagineDisegnateAFineDocumento()
{
    QFETCH(QString, titoloDocumento);
    QFETCH(QString, titolo);
    cMotoreStampa m;
    m.NumeroCopie(2);
    m.TitoloDocumento(titoloDocumento);
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Pagina [.PAGINA.] (.TOTALE.)"));
    QVERIFY(m.IniziaStampa(titolo));
    int attese = 0;
    for (int d = 1; d <= 3; ++d) {
        m.SostituisciSegnaposto(QStringLiteral("TOTALE"), QStringLiteral("Totale%1").arg(d));
        for (int i = 1; i <= 80 * (d - 1) + 5; ++i)
            m.ScriviTesto(QStringLiteral("Doc%1Riga%2").arg(d).arg(i), 1, 0, 20, true);
        m.FineDocumento();
        attese += 2 * d;
        QCOMPARE(m.PagineInAttesa(), 0);
        QCOMPARE(m.NumeroPagine(), attese);
    }
    const QString pdf = Chiudi(m);
    QCOMPARE(m.NumeroPagine(), 12);
    QCOMPARE(NumeroPagine(pdf), 12);
    QStringList piedi;
    for (const QString &pagina : TestiPagine(pdf))
        piedi << pagina.section(QLatin1Char(' '), -3);
    QCOMPARE(piedi, (QStringList{"Pagina 1 Totale1", "Pagina 1 Totale1", "Pagina 1 Totale2", "Pagina 2 Totale2",
                                 "Pagina 1 Totale2", "Pagina 2 Totale2", "Pagina 1 Totale3", "Pagina 2 Totale3",
                                 "Pagina 3 Totale3", "Pagina 1 Totale3", "Pagina 2 Totale3", "Pagina 3 Totale3"}));
}

// A job that ends without ChiudiStampa (an error in the middle of a batch)
// leaves no file, though its first documents were drawn.
void TestStampa::lavoroNonChiusoSenzaFile_data()
{
    pagineDisegnateAFineDocumento_data();
}

void TestStampa::lavoroNonChiusoSenzaFile()
{
    QFETCH(QString, titoloDocumento);
    QFETCH(QString, titolo);
    const QString cartella =
        m_dir->filePath(QStringLiteral("nonchiuso-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(cartella));
    cMotoreStampa::ImpostaProva({cartella, DestinazioneStampa::Anteprima, -1});
    const QString allegato = tqVersioni::CartellaTemp() + QStringLiteral("__ALLEGATO__.pdf");
    QFile::remove(allegato);
    {
        cMotoreStampa m;
        m.TitoloDocumento(titoloDocumento);
        Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
        QVERIFY(m.IniziaStampa(titolo));
        Documenti(m, 3);
        QCOMPARE(m.PagineInAttesa(), 0);
    }
    QVERIFY(QDir(cartella).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!QFileInfo::exists(allegato));
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

// The temporary attachment, which its callers clear before the job and move
// away after it, is written at its place as its documents are drawn (no
// temporary file to sync and rename for each document of a folder); a file
// kept for the user or another program appears only whole, at the end.
void TestStampa::allegatoScrittoAlSuoPosto_data()
{
    QTest::addColumn<QString>("titoloDocumento");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("atteso"); // "TMP" is the temporary folder
    QTest::addColumn<bool>("primaDellaFine");
    QTest::newRow("allegato") << "__ALLEGATO__"
                              << "Fattura *#1"
                              << "TMP/__ALLEGATO__.pdf" << true;
    QTest::newRow("postel pdf") << "__POSTEL__/postel/Lotto"
                                << "Modulo dati per bollettazione *#1"
                                << "postel/Lotto.pdf" << false;
}

void TestStampa::allegatoScrittoAlSuoPosto()
{
    QFETCH(QString, titoloDocumento);
    QFETCH(QString, titolo);
    QFETCH(QString, atteso);
    QFETCH(bool, primaDellaFine);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("postel"))));
    cMotoreStampa::ImpostaProva({m_dir->path(), DestinazioneStampa::Annulla, -1});
    titoloDocumento.replace(QStringLiteral("__POSTEL__"), QStringLiteral("__POSTEL__") + m_dir->path());
    atteso =
        atteso.startsWith(QLatin1String("TMP/")) ? tqVersioni::CartellaTemp() + atteso.mid(4) : m_dir->filePath(atteso);
    QFile::remove(atteso);
    cMotoreStampa m;
    m.TitoloDocumento(titoloDocumento);
    Modello(m, QStringLiteral("Testata"), QStringLiteral("Piede"));
    QVERIFY(m.IniziaStampa(titolo));
    Documenti(m, 2);
    QCOMPARE(QFileInfo::exists(atteso), primaDellaFine);
    QVERIFY(m.ChiudiStampa());
    QCOMPARE(m.FileScritto(), atteso);
    QCOMPARE(NumeroPagine(atteso), 3);
}

// The file drawn document by document holds the same words at the same
// places as the pages of the same job kept and drawn at once (as the
// preview draws them).
void TestStampa::fileComeLePagineTenute()
{
    auto modello = [](cMotoreStampa &m) {
        m.NumeroCopie(2);
        Modello(m, QStringLiteral("Testata"), QStringLiteral("Pagina [.PAGINA.] (.TOTALE.)"));
        m.IniziaIntestazione();
        m.Riquadro(105, 20, 195, 40, -1);
        m.FineIntestazione();
        m.DefinisciColonna(1, 20, 60, 1);
        m.DefinisciColonna(2, 150, 40, 2);
    };
    cMotoreStampa tenute;
    modello(tenute);
    Documenti(tenute, 4);
    const QString atteso = m_dir->filePath(QStringLiteral("pagine-tenute.pdf"));
    {
        QPdfWriter scrittore(atteso);
        scrittore.setResolution(1200);
        scrittore.setPageLayout(tenute.Impaginazione());
        tenute.Disegna(&scrittore);
    }

    cMotoreStampa m;
    modello(m);
    QVERIFY(m.IniziaStampa(QStringLiteral("Documenti")));
    Documenti(m, 4);
    const QString pdf = Chiudi(m);
    QCOMPARE(m.NumeroPagine(), tenute.NumeroPagine());
    const QList<Parola> parole = Parole(pdf);
    const QList<Parola> attese = Parole(atteso);
    QCOMPARE(parole.size(), attese.size());
    QVERIFY(parole.size() > 100);
    for (qsizetype i = 0; i < parole.size(); ++i) {
        const Parola &a = parole.at(i);
        const Parola &b = attese.at(i);
        QCOMPARE(a.pagina, b.pagina);
        QCOMPARE(a.testo, b.testo);
        QVERIFY(qAbs(a.x0 - b.x0) < 0.01 && qAbs(a.y0 - b.y0) < 0.01 && qAbs(a.x1 - b.x1) < 0.01 &&
                qAbs(a.y1 - b.y1) < 0.01);
    }
}

PROVA_MAIN(TestStampa)
} // namespace tst_stampa

#include "tst_stampa.moc"
