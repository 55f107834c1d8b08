// The cards of a record window built from its field table: each field of a
// place on the next row of the place's grid, its caption in column 0 (its
// own text, or its only label before it; at the top of a memo's row when the
// place says so), its control from its column over the columns its kind or
// the table gives, its labels after it and the labels on rows of their own
// above it; the fields of another place left to the window; the window's own
// rows after a field; the Tab order the table's.
#include "framework/DefinizioneDato.h"
#include "framework/FinestraRecord.h"

#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace tst_costruzionecampi {

namespace {

enum : quint8 { DatoCodice, DatoNote, DatoAttivo, DatoTutto, DatoTipo, DatoAnno, DatoMese, DatoAMano, DatoOrdine };
enum Posto : int { Scheda0 = 0, Interna1 = 11, AMano = -1 };

using C = DefinizioneDato::Controllo;

const DefinizioneDato Campi[] = {
    {.n = DatoCodice, .controllo = "txtCodice", .testo = "Codice", .scheda = Scheda0},
    {.n = DatoNote, .controllo = "txtNote", .tipo = C::Memo, .testo = "Note", .scheda = Scheda0},
    {.n = DatoAttivo, .controllo = "chkAttivo", .tipo = C::Casella, .didascalia = "Attivo", .scheda = Scheda0},
    {.n = DatoTutto,
     .controllo = "chkTutto",
     .tipo = C::Casella,
     .didascalia = "Su tutta la riga",
     .scheda = Scheda0,
     .daColonna = 0},
    {.n = DatoTipo, .controllo = "cmbTipo", .tipo = C::Elenco, .testo = "Tipo", .scheda = Scheda0},
    {.n = DatoAMano, .controllo = "txtAMano", .scheda = AMano},
    {.n = DatoAnno, .controllo = "txtAnno", .scheda = Interna1},
    {.n = DatoMese, .controllo = "txtMese", .testo = "Mese", .scheda = Interna1, .colonne = 2},
    {.n = DatoOrdine, .controllo = "optOrdine", .tipo = C::Opzione, .didascalia = "Per codice", .scheda = Interna1},
};

const FinestraRecord::EtichettaCampo EtichetteCampi[] = {
    {.indice = 5, .campo = DatoCodice, .colonne = 2},
    {.indice = 7, .testo = "Tipo:", .campo = DatoTipo, .allineamento = Qt::AlignRight},
    {.indice = 8, .campo = DatoTipo},
    {.indice = 9, .testo = "Anno", .campo = DatoAnno, .prima = true},
    {.indice = 10, .testo = "Il mese della prima rata", .campo = DatoMese, .prima = true},
    {.indice = 11, .testo = "e quello dell'ultima", .campo = DatoMese, .prima = true},
};

// A window with a card (4 columns, a memo's caption at the top, its first
// row the window's) and an inner card (3 columns), built from the table; its
// own row after "Tipo".
class Finestra : public FinestraRecord
{
public:
    Finestra()
        : FinestraRecord({.nome = QStringLiteral("frmProva"),
                          .didascalia = QStringLiteral("Prova"),
                          .larghezza = 6000,
                          .altezza = 4000,
                          .elenco = false})
    {
        auto *corInput0 = new QWidget(this);
        corInput0->setObjectName(QStringLiteral("corInput0"));
        auto *corScheda1 = new QWidget(this);
        corScheda1->setObjectName(QStringLiteral("corScheda1"));
        PostiCampi posti{
            {Scheda0,
             {.contenitore = corInput0,
              .griglia = new QGridLayout(corInput0),
              .didascaliaMemoInAlto = true,
              .riga = 1}},
            {Interna1, {.contenitore = corScheda1, .griglia = new QGridLayout(corScheda1), .colonne = 3}},
        };
        CostruisciCampi(Campi, posti, EtichetteCampi, [corInput0](quint8 campo, PostoCampi &posto) {
            if (campo == DatoTipo) {
                auto *pulsante = new QPushButton(QStringLiteral("Sfoglia"), corInput0);
                pulsante->setObjectName(QStringLiteral("cmdSfoglia"));
                posto.griglia->addWidget(pulsante, posto.riga++, 1);
            }
        });
        righeLibere = {posti[Scheda0].riga, posti[Interna1].riga};
    }
    using FinestraRecord::ControlloDato;
    using FinestraRecord::ControlloDiNome;
    using FinestraRecord::RigaCampo;
    QLabel *etichetta(int n) const { return etcLabel[n]; }
    std::pair<int, int> righeLibere;
};

// Where a widget stands in its parent's grid: "row,column rows x columns".
QString posizione(const QWidget *w)
{
    auto *g = qobject_cast<QGridLayout *>(w->parentWidget()->layout());
    const int i = g ? g->indexOf(w) : -1;
    if (i < 0)
        return QStringLiteral("fuori");
    int riga = 0, colonna = 0, righe = 0, colonne = 0;
    g->getItemPosition(i, &riga, &colonna, &righe, &colonne);
    return QStringLiteral("%1,%2 %3x%4").arg(riga).arg(colonna).arg(righe).arg(colonne);
}

// The label in column 0 of the control's row: its text and alignment.
QString didascalia(const QWidget *w)
{
    auto *g = qobject_cast<QGridLayout *>(w->parentWidget()->layout());
    int riga = 0, colonna = 0, righe = 0, colonne = 0;
    g->getItemPosition(g->indexOf(w), &riga, &colonna, &righe, &colonne);
    if (colonna == 0)
        return QString();
    const QLayoutItem *voce = g->itemAtPosition(riga, 0);
    const auto *l = voce ? qobject_cast<QLabel *>(voce->widget()) : nullptr;
    if (!l)
        return QString();
    return l->text() + (voce->alignment() & Qt::AlignTop ? QStringLiteral(" (in alto)") : QString());
}

} // namespace

class TestCostruzioneCampi : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<Finestra>(); }
    void cleanup() { m_f.reset(); }
    void campo_data();
    void campo();
    void etichette();
    void campiDellaFinestra();
    void ordineTab();

private:
    std::unique_ptr<Finestra> m_f;
};

void TestCostruzioneCampi::campo_data()
{
    QTest::addColumn<int>("dato");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("scheda");
    QTest::addColumn<QString>("posizione");
    QTest::addColumn<QString>("didascalia");

    QTest::newRow("testo, dopo le righe della finestra") << int(DatoCodice) << "QLineEdit"
                                                         << "corInput0"
                                                         << "1,1 1x1"
                                                         << "Codice";
    QTest::newRow("memo sul resto della riga") << int(DatoNote) << "QPlainTextEdit"
                                               << "corInput0"
                                               << "2,1 1x3"
                                               << "Note (in alto)";
    QTest::newRow("casella senza didascalia") << int(DatoAttivo) << "QCheckBox"
                                              << "corInput0"
                                              << "3,1 1x3"
                                              << "";
    QTest::newRow("casella dalla colonna 0") << int(DatoTutto) << "QCheckBox"
                                             << "corInput0"
                                             << "4,0 1x4"
                                             << "";
    QTest::newRow("elenco") << int(DatoTipo) << "QComboBox"
                            << "corInput0"
                            << "5,1 1x1"
                            << "Tipo";
    QTest::newRow("sola etichetta prima come didascalia") << int(DatoAnno) << "QLineEdit"
                                                          << "corScheda1"
                                                          << "0,1 1x1"
                                                          << "Anno";
    QTest::newRow("colonne date, etichette prima sopra") << int(DatoMese) << "QLineEdit"
                                                         << "corScheda1"
                                                         << "3,1 1x2"
                                                         << "Mese";
    QTest::newRow("opzione nella scheda di tre colonne") << int(DatoOrdine) << "QRadioButton"
                                                         << "corScheda1"
                                                         << "4,1 1x2"
                                                         << "";
}

void TestCostruzioneCampi::campo()
{
    QFETCH(int, dato);
    QFETCH(QString, classe);
    QFETCH(QString, scheda);
    QFETCH(QString, posizione);
    QFETCH(QString, didascalia);
    const DefinizioneDato &d =
        *std::find_if(std::begin(Campi), std::end(Campi), [dato](const DefinizioneDato &c) { return c.n == dato; });
    QWidget *w = m_f->ControlloDato(quint8(dato));
    QVERIFY(w);
    QCOMPARE(w->objectName(), QString::fromLatin1(d.controllo));
    QCOMPARE(m_f->ControlloDiNome(w->objectName()), w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), classe);
    QCOMPARE(w->parentWidget()->objectName(), scheda);
    QCOMPARE(tst_costruzionecampi::posizione(w), posizione);
    QCOMPARE(tst_costruzionecampi::didascalia(w), didascalia);
    QCOMPARE(m_f->RigaCampo(quint8(dato)), posizione.section(QLatin1Char(','), 0, 0).toInt());
    if (d.didascalia)
        QCOMPARE(w->property("text").toString(), QString::fromUtf8(d.didascalia));
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        QVERIFY(memo->tabChangesFocus());
}

void TestCostruzioneCampi::etichette()
{
    // After the control, in the columns after it, kept by number and named.
    QCOMPARE(posizione(m_f->etichetta(5)), QStringLiteral("1,2 1x2"));
    QCOMPARE(m_f->etichetta(5)->objectName(), QStringLiteral("etcLabel5"));
    QCOMPARE(posizione(m_f->etichetta(7)), QStringLiteral("5,2 1x1"));
    auto *g = qobject_cast<QGridLayout *>(m_f->etichetta(7)->parentWidget()->layout());
    QCOMPARE(g->itemAt(g->indexOf(m_f->etichetta(7)))->alignment(), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(posizione(m_f->etichetta(8)), QStringLiteral("5,3 1x1"));
    // The only label before a field without a text of its own is its caption.
    QCOMPARE(posizione(m_f->etichetta(9)), QStringLiteral("0,0 1x1"));
    // Beside the field's own caption, the labels before it stand on rows of
    // their own above it, wrapped, over the place's width.
    for (int n : {10, 11}) {
        QCOMPARE(posizione(m_f->etichetta(n)), QStringLiteral("%1,0 1x3").arg(n - 9));
        QVERIFY(m_f->etichetta(n)->wordWrap());
    }
}

void TestCostruzioneCampi::campiDellaFinestra()
{
    // A field of no place given is the window's own to make.
    QCOMPARE(m_f->ControlloDato(DatoAMano), nullptr);
    QCOMPARE(m_f->RigaCampo(DatoAMano), -1);
    // The window's row after a field, and the next free row of each place.
    QCOMPARE(posizione(m_f->findChild<QPushButton *>(QStringLiteral("cmdSfoglia"))), QStringLiteral("6,1 1x1"));
    QCOMPARE(m_f->righeLibere, std::make_pair(7, 5));
}

void TestCostruzioneCampi::ordineTab()
{
    QStringList ordine;
    for (QWidget *w = m_f->nextInFocusChain(); w != m_f.get(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            ordine << w->objectName();
    QCOMPARE(ordine, (QStringList{QStringLiteral("txtCodice"), QStringLiteral("txtNote"), QStringLiteral("chkAttivo"),
                                  QStringLiteral("chkTutto"), QStringLiteral("cmbTipo"), QStringLiteral("cmdSfoglia"),
                                  QStringLiteral("txtAnno"), QStringLiteral("txtMese"), QStringLiteral("optOrdine")}));
}

PROVA_MAIN(TestCostruzioneCampi)
} // namespace tst_costruzionecampi

#include "tst_costruzionecampi.moc"
