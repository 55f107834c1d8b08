// The invoice editor's window: opened for each command key with its
// captions, its descriptors and grids, the keys that start an e-invoice, a
// key of another series while it is open, and the status panel's links.
#include "support/FinestraFatturaDiProva.h"

#include "common/ValoriSessione.h"
#include "framework/GrigliaRighe.h"
#include "framework/PaginaMenu.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"
#include "invoicing/EditorRigheFattura.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"
#include "support/SchermiVirtuali.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace tst_frmfatturaimmediata {

namespace md = mDittaInLinea;

namespace {

// A missing label gives "<manca>" instead of an empty text. The first series expects an empty
// suffix in etcLabel40, and a label that had disappeared would otherwise pass for an empty one.
QString testoEtichetta(QWidget *w, int n)
{
    auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(n));
    return l ? l->text() : QStringLiteral("<manca>");
}

} // namespace

// The tests choose a series through m_prova, open the window, drive it with "#CMD:" commands, keys
// or focus, and read back its state, its widgets and the session. FatturaRegistrata also keeps the
// commands that reached the window, with the e-invoice mode and guard they had, in its comandi
// list.
class TestFinestraFattura : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tastiESerie_data();
    void tastiESerie();
    void descrittori_data();
    void descrittori();
    void colonneGriglie_data();
    void colonneGriglie();
    void colonneDigitate_data();
    void colonneDigitate();
    void tastiAlt_data();
    void tastiAlt();
    void altraSerie_data();
    void altraSerie();
    void collegamentiPannello();
    void clienteBloccatoEntrandoNelleRighe();
    void riferimentoApertoDallaGriglia_data();
    void riferimentoApertoDallaGriglia();
    void documentoDaProFormaSempreModificato();
    void totaliMostrati();
    void pannelloSegueElenco_data();
    void pannelloSegueElenco();
    void daProFormaNuovoDocumento();

private:
    // Rebuilt around each data row, since Qt Test calls init and cleanup per row. A row of the
    // descriptor or column tables therefore checks a newly opened window, not one altered by the
    // row before.
    std::unique_ptr<FinestraFatturaDiProva> m_prova;
};

void TestFinestraFattura::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
}

void TestFinestraFattura::cleanup()
{
    m_prova.reset();
}

// For the twelve integration keys the suffix is used twice: alone in etcLabel40 and joined to the
// title of the input card. FatturaImmediata8, for example, gives "B/TD16" and "Fattura di
// IntegrazioneB/TD16", while the field labels keep the plain title.
void TestFinestraFattura::tastiESerie_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("titoloScheda"); // of input card 0
    QTest::addColumn<QString>("titolo");       // the document title in the field labels
    QTest::addColumn<QString>("coda");         // the number suffix
    QTest::addColumn<QString>("cliente");      // etcLabel(13)
    const QString prima = QStringLiteral(" - Prima o Unica Numerazione");
    const QString seconda = QStringLiteral(" - Seconda Numerazione");
    const QString integrazione = QStringLiteral("Fattura di Integrazione");
    // The order follows the numbering and the document type, not the key: TD28 has keys 13 and 14,
    // added after the others, so the suffix cannot be worked out from the key's number.
    const struct
    {
        const char *chiave;
        QString didascalia;
        const char *coda;
    } integrazioni[] = {
        {"FatturaImmediata3", "TD16 - Fatture Reverse Charge Interno" + prima, "/TD16"},
        {"FatturaImmediata4", "TD17 - Acquisti Servizi dall'estero (Intra-Extra)" + prima, "/TD17"},
        {"FatturaImmediata5", "TD18 - Acquisti Beni Intracomunitari" + prima, "/TD18"},
        {"FatturaImmediata6", "TD19 - Acquisti Beni da Soggetti Esteri" + prima, "/TD19"},
        {"FatturaImmediata7", "TD20 - AutoFatture per Regolazione e Integrazione" + prima, "/TD20"},
        {"FatturaImmediata13", "TD28 - Acquisti da San Marino con IVA (fattura cartacea)" + prima, "/TD28"},
        {"FatturaImmediata8", "TD16 - Fatture Reverse Charge Interno" + seconda, "B/TD16"},
        {"FatturaImmediata9", "TD17 - Acquisti Servizi dall'estero (Intra-Extra)" + seconda, "B/TD17"},
        {"FatturaImmediata10", "TD18 - Acquisti Beni Intracomunitari" + seconda, "B/TD18"},
        {"FatturaImmediata11", "TD19 - Acquisti Beni da Soggetti Esteri" + seconda, "B/TD19"},
        {"FatturaImmediata12", "TD20 - AutoFatture per Regolazione e Integrazione" + seconda, "B/TD20"},
        {"FatturaImmediata14", "TD28 - Acquisti da San Marino con IVA (fattura cartacea)" + seconda, "B/TD28"},
    };
    QTest::newRow("FatturaImmediata") << "FatturaImmediata"
                                      << "Fatture / Parcelle" + prima << "Parcella"
                                      << "Parcella"
                                      << ""
                                      << "Cliente";
    // The second series has its own title, "Parcella bis", also in the field labels. Its suffix B
    // appears in the number label and is not joined to the card's title, unlike that of the
    // integration documents.
    QTest::newRow("FatturaImmediata1") << "FatturaImmediata1"
                                       << "Fatture / Parcelle" + seconda << "Parcella bis"
                                       << "Parcella bis"
                                       << "B"
                                       << "Cliente";
    QTest::newRow("FatturaImmediata2") << "FatturaImmediata2"
                                       << "Note di credito"
                                       << "Nota di credito"
                                       << "Nota di credito"
                                       << "NC"
                                       << "Cliente";
    for (const auto &i : integrazioni)
        QTest::newRow(i.chiave) << QString::fromLatin1(i.chiave) << i.didascalia
                                << integrazione + QString::fromLatin1(i.coda) << integrazione
                                << QString::fromLatin1(i.coda) << "FORN.";
}

// Opens the window for one key and checks what depends on the series (captions, suffix, party,
// contribution rates) beside what must be the same for all of them, such as the fund names and the
// reverse-charge folder.
void TestFinestraFattura::tastiESerie()
{
    QFETCH(QString, chiave);
    QFETCH(QString, didascalia);
    QFETCH(QString, titoloScheda);
    QFETCH(QString, titolo);
    QFETCH(QString, coda);
    QFETCH(QString, cliente);
    m_prova->serie(chiave);
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    QVERIFY(m_prova->messaggi.testi().isEmpty());
    QCOMPARE(w->windowTitle(), didascalia);
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("corInput0"))->windowTitle(), titoloScheda);
    // The labels of the first two descriptors are put together when the window opens, from a fixed
    // word and the document title without suffix: "Numero " with "Parcella bis" gives "Numero
    // Parcella bis".
    QCOMPARE(w->tqExplorerBar1()->aDati(0).Etichetta(), QStringLiteral("Numero ") + titolo);
    QCOMPARE(w->tqExplorerBar1()->aDati(1).Etichetta(), QStringLiteral("Data ") + titolo);
    QCOMPARE(testoEtichetta(w, 40), coda);
    QCOMPARE(testoEtichetta(w, 13), cliente);
    // The window's own copy of the series.
    QCOMPARE(w->Stato().serie, SerieFattura::DaSessione());
    // The section number is held both in the state and inside its series; the two must agree.
    QCOMPARE(w->Stato().nSezionale, w->Stato().serie.nSezionale);
    // Contributions: none on integration documents; their VAT codes and rates
    // (the company's code, or the default service code when it has none).
    const bool integrazione = w->Stato().serie.Integrazione();
    // The rates are 4 and 2 on ordinary documents and credit notes and 0 on integration documents.
    // The VAT codes and rates below them do not change with the series.
    QCOMPARE(w->Stato().nAlqCassa1, integrazione ? Currency() : Currency::daUnita(4));
    QCOMPARE(w->Stato().nAlqCassa2, integrazione ? Currency() : Currency::daUnita(2));
    QCOMPARE(w->Stato().cSiglaIvaCassa1, QStringLiteral("10"));
    QCOMPARE(w->Stato().nAlqIvaCassa1, Currency::daUnita(10));
    QCOMPARE(w->Stato().cSiglaIvaCassa2, QStringLiteral("22"));
    QCOMPARE(w->Stato().nAlqIvaCassa2, Currency::daUnita(22));
    // The same fund name appears in two labels, and so for the two names that follow. Both labels
    // of a pair are checked, so that a change made to one of them alone is noticed.
    for (int n : {20, 31})
        QCOMPARE(testoEtichetta(w, n), QStringLiteral("Cassa geometri"));
    for (int n : {25, 26})
        QCOMPARE(testoEtichetta(w, n), QStringLiteral("Rivalsa INPS"));
    for (int n : {69, 70})
        QCOMPARE(testoEtichetta(w, n), QStringLiteral("Enasarco"));
    // The folder of the received reverse-charge invoices.
    const QString reverse = m_prova->cartelle.azienda(FinestraFatturaDiProva::Codice) + "FattureFEReverse/";
    // Opening the window both sets the path and creates the folder: the path ends with a slash and
    // the directory must exist by now.
    QCOMPARE(tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoFattureFEReverse), reverse);
    QVERIFY(QFileInfo(reverse).isDir());
    QCOMPARE(md::ValoriSessione(QStringLiteral("PrestazioniF4")).toBool(), false);
}

// The position in this table is the descriptor's index, and other code relies on it: tastiESerie
// reads 0 and 1 as number and date, and documentoDaProFormaSempreModificato writes the customer
// into 2. Adding a row in the middle shifts all those after it.
void TestFinestraFattura::descrittori_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>(
        "altro"); // O required, M upper case, D<n> decimals, m<n> minimum, F F4 list, V<word> directive
    // The last column is a small code split at blanks. "O F VVerificaRubrica" means required, with
    // an F4 list and the directive VerificaRubrica; "D2 m0" means two decimals and a minimum of 0.
    const struct
    {
        const char *controllo;
        const char *etichetta;
        int tipo;
        int lunghezza;
        const char *altro;
    } righe[] = {
        {"txtNumero", "Numero Parcella", 6, 9, "O"},
        {"txtData", "Data Parcella", 2, 0, "O"},
        {"txtNominativo", "Cliente", 0, 16, "O F VVerificaRubrica"},
        {"txtCodIncasso", "", 0, 0, ""},
        {"chkModifica", "", 0, 0, ""},
        {"txtImportoScontoCassa", "Importo Sconto Cassa", 1, 15, "D2 m0"},
        {"txtEuro", "Importo", 1, 15, "O D2"},
        {"txtCausale", "Causale", 0, 0, ""},
        {"txtRiga", "Posizionamento verticale", 1, 2, "D0"},
        {"txtColonna", "Posizionamento orizzontale", 1, 2, "D0"},
        {"txtCausaleDocumento", "Causale documento", 0, 200, ""},
        {"chkBolloAssolto", "Bollo assolto ai sensi del decreto MEF 17 giugno 2014 (art.6)", 0, 0, ""},
        {"txtBolloImporto", "Importo Bollo", 1, 12, "D2"},
        {"txtRiferimentoAmministrazione", "Riferimento Amministrazione", 0, 20, ""},
        {"txtSAL", "Fase SAL", 6, 3, "m0"},
        {"txtPagamentoModalita", "Modalità di pagamento", 0, 4, "M F VVerificaCodice"},
        {"txtPagamentoDataScadenza", "Data Scadenza Pagamento", 2, 0, ""},
        {"txtPagamentoUfficioPostale", "Codice Ufficio Postale", 0, 20, ""},
        {"txtPagamentoIstituto", "Istituto Finanziario", 0, 80, ""},
        {"txtPagamentoIBAN", "IBAN", 0, 27, "M"},
        {"txtPagamentoBIC", "BIC", 0, 11, "M"},
        {"cmbEsigibilitaIva", "Esigibilità Iva", 0, 0, ""},
        {"cmbTipo", "Tipo Dato", 0, 0, ""},
        {"txtRifLinea", "Riferimento Numero Linea", 6, 4, ""},
        {"txtNumDoc", "Numero Documento", 0, 20, ""},
        {"txtDataDoc", "Data Documento", 2, 0, ""},
        {"txtNumItem", "NumItem", 0, 20, ""},
        {"txtCommessa", "Codice Commessa o Convenzione", 0, 100, ""},
        {"txtCUP", "Codice CUP", 0, 15, ""},
        {"txtCIG", "Codice CIG", 0, 15, ""},
    };
    int k = 0;
    for (const auto &r : righe) {
        // The index in the name keeps the rows distinct and shows in a failure which descriptor
        // has moved. The labels are read as UTF-8 because some have accents, such as "Modalità di
        // pagamento"; the other texts are plain ASCII.
        QTest::addRow("%d %s", k, r.controllo)
            << k << QString::fromLatin1(r.controllo) << QString::fromUtf8(r.etichetta) << r.tipo << r.lunghezza
            << QString::fromLatin1(r.altro);
        ++k;
    }
}

void TestFinestraFattura::descrittori()
{
    QFETCH(int, k);
    QFETCH(QString, controllo);
    QFETCH(QString, etichetta);
    QFETCH(int, tipo);
    QFETCH(int, lunghezza);
    QFETCH(QString, altro);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    // The total is compared with the window's own constant before a descriptor is taken, so a
    // descriptor added to or dropped from the window is noticed even though this table tests one
    // index at a time.
    QCOMPARE(w->tqExplorerBar1()->aDatis().Conteggio(), int(frmFatturaImmediata::NumeroDati));
    cDato &d = w->tqExplorerBar1()->aDati(k);
    QVERIFY(d.ControlloAssociato());
    QCOMPARE(d.ControlloAssociato()->objectName(), controllo);
    QCOMPARE(d.Etichetta(), etichetta);
    QCOMPARE(d.TipoInput(), tipo);
    QCOMPARE(d.LunghezzaMassima(), lunghezza);
    // An empty code gives an empty list, so the row expects no flag at all. The flags are compared
    // as whole entries and with their case, which keeps M, upper case, apart from m0, a minimum.
    const QStringList parti = altro.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(d.Obbligatorio(), parti.contains(QStringLiteral("O")));
    QCOMPARE(d.Maiuscolo(), parti.contains(QStringLiteral("M")));
    QVERIFY(!d.SenzaSpazi());
    QCOMPARE(d.HaElencoF4(), parti.contains(QStringLiteral("F")));
    QString direttiva;
    for (const QString &p : parti) {
        // Decimals and minimum are compared only where the table gives them. For "D2 m0" the loop
        // expects 2 decimals and then a minimum of 0, and the directive stays empty.
        if (p.startsWith(QLatin1Char('D')))
            QCOMPARE(int(d.Decimali()), p.mid(1).toInt());
        else if (p.startsWith(QLatin1Char('m')))
            QCOMPARE(d.ValoreMinimo().toInt(), p.mid(1).toInt());
        else if (p.startsWith(QLatin1Char('V')))
            direttiva = p.mid(1);
    }
    // No minimum is not the same as a minimum of 0: without an m entry the value must be unset.
    // The search covers the whole code, so a directive name with a small m in it would switch this
    // check off.
    if (!altro.contains(QLatin1Char('m')))
        QVERIFY(!d.ValoreMinimo().isValid());
    // With no directive the list is empty and value(0) gives an empty text, which equals the
    // initial direttiva. The same line thus serves descriptors with and without one.
    QCOMPARE(d.Direttiva().value(0).toString(), direttiva);
    // The directive's second entry names the database to look in: code checks go to the shared
    // dbTabelle, the customer check to the company's connection.
    if (direttiva == QLatin1String("VerificaCodice"))
        QCOMPARE(d.Direttiva().value(1).toString(), QStringLiteral("dbTabelle"));
    else if (!direttiva.isEmpty())
        QCOMPARE(d.Direttiva().value(1).toString(), md::ConnessioneAzienda);
}

// Column numbers are not written in the table but come from the order of its rows within a grid,
// hidden columns included. So codSiglaIva is column 13 of grdInput0, the number colonneDigitate
// uses, and a column inserted before it would change that.
void TestFinestraFattura::colonneGriglie_data()
{
    QTest::addColumn<QString>("griglia");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<int>("larghezza"); // negative: the grid's inner width less that much; 0 hidden
    QTest::addColumn<int>("allineamento");
    QTest::addColumn<QString>("formato");
    const int S = GrigliaRighe::Sinistra, C = GrigliaRighe::Centrato, D = GrigliaRighe::Destra;
    // The column with a negative width takes what the fixed ones leave. In grdInput3 these are
    // 120+80+70+80+75+75+60 = 560, hence -560; in grdInput1 70+100+100+100 = 370; in grdInput0
    // 150+50 = 200. Changing a fixed width means changing the negative one with it.
    const struct
    {
        const char *griglia;
        const char *chiave;
        const char *intestazione;
        int larghezza;
        int allineamento;
        const char *formato;
    } righe[] = {
        {"grdInput0", "Descrizione", "Descrizione", -200, S, ""},
        {"grdInput0", "Importo", "Importo", 150, D, "#,##0.00"},
        {"grdInput0", "AliquotaIva", "", 0, S, ""},
        {"grdInput0", "IdImportiDaFatturare", "", 0, S, ""},
        {"grdInput0", "RichiestaQuantita", "", 0, S, ""},
        {"grdInput0", "Quantita", "", 0, S, ""},
        {"grdInput0", "ImportoUnitario", "", 0, S, ""},
        {"grdInput0", "TipoAddebito", "", 0, S, ""},
        {"grdInput0", "Cassa1", "", 0, S, ""},
        {"grdInput0", "Cassa2", "", 0, S, ""},
        {"grdInput0", "RitenutaAcconto", "", 0, S, ""},
        {"grdInput0", "codSiglaPrestazione", "", 0, S, ""},
        {"grdInput0", "codSiglaIva", "Iva", 50, C, ""},
        {"grdInput0", "codPianoDeiConti", "", 0, S, ""},
        {"grdInput0", "TipoDato", "", 0, S, ""},
        {"grdInput0", "RiferimentoTesto", "", 0, S, ""},
        {"grdInput0", "RiferimentoNumero", "", 0, S, ""},
        {"grdInput0", "RiferimentoData", "", 0, S, ""},
        {"grdInput0", "AltraRitenuta", "", 0, S, ""},
        {"grdInput1", "SiglaIva", "Sigla", 70, C, ""},
        {"grdInput1", "Descrizione e Riferimento Normativo", "Assoggettamento", -370, S, ""},
        {"grdInput1", "Imponibile", "Imponibile", 100, D, ""},
        {"grdInput1", "Iva", "Iva", 100, D, ""},
        {"grdInput1", "CodiceRicavo", "Codice Ricavo", 100, C, ""},
        {"grdInput1", "Aliquota", "", 0, S, ""},
        {"grdInput3", "TipoDato", "Tipo Dato", 120, S, ""},
        {"grdInput3", "NumeroDocumento", "Num.Doc.", 80, S, ""},
        {"grdInput3", "DataDocumento", "Data Doc.", 70, C, "dd/mm/yyyy"},
        {"grdInput3", "NumItem", "Id.Doc.", 80, C, ""},
        {"grdInput3", "CodiceCommessa", "Cod.Commessa", -560, S, ""},
        {"grdInput3", "CodiceCUP", "Codice CUP", 75, S, ""},
        {"grdInput3", "CodiceCIG", "Codice CIG", 75, S, ""},
        {"grdInput3", "RiferimentoNumeroLinea", "Rif.Linea", 60, C, ""},
        {"grdInput3", "TipoOrdine", "", 0, S, ""},
    };
    // A grid not met before starts from 0, and the increment comes first, so its first column is
    // 1. The count starts again for each of the three grids.
    QHash<QString, int> colonne;
    for (const auto &r : righe) {
        const int c = ++colonne[QString::fromLatin1(r.griglia)];
        QTest::addRow("%s %d %s", r.griglia, c, r.chiave)
            << QString::fromLatin1(r.griglia) << c << QString::fromLatin1(r.chiave)
            << QString::fromLatin1(r.intestazione) << r.larghezza << r.allineamento << QString::fromLatin1(r.formato);
    }
}

// Checks key, visibility and format for all columns, then caption, width and alignment for the
// visible ones. Grid columns count from 1 while the model's sections count from 0, hence colonna -
// 1 in the header calls.
void TestFinestraFattura::colonneGriglie()
{
    QFETCH(QString, griglia);
    QFETCH(int, colonna);
    QFETCH(QString, chiave);
    QFETCH(QString, intestazione);
    QFETCH(int, larghezza);
    QFETCH(int, allineamento);
    QFETCH(QString, formato);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    // The cards of a new document are shown, so that the grids have their widths.
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    for (int n = 1; n <= 4; ++n)
        m_prova->comando(QStringLiteral("#CMD:Scheda%1").arg(n));
    m_prova->comando(QStringLiteral("#CMD:Scheda1"));
    auto *g = w->findChild<GrigliaRighe *>(griglia);
    QVERIFY(g);
    // The totals include hidden columns and must follow the table above: 19, 6 and 9 rows for the
    // three grids.
    const int totale = griglia == QLatin1String("grdInput0") ? 19 : griglia == QLatin1String("grdInput1") ? 6 : 9;
    QCOMPARE(g->Colonne(), totale);
    QCOMPARE(g->ChiaveColonna(colonna), chiave);
    QCOMPARE(g->ColonnaVisibile(colonna), larghezza != 0);
    QCOMPARE(g->FormatoColonna(colonna), formato);
    // A hidden column has no caption or width to compare; its key and format have been checked
    // already.
    if (larghezza == 0)
        return;
    QCOMPARE(g->model()->headerData(colonna - 1, Qt::Horizontal).toString(), intestazione);
    // With 800 available, for instance, a width of -200 is expected to be 600. The available width
    // is read from the grid, so the check holds for whatever size the window has.
    const int atteso = larghezza < 0 ? g->LarghezzaDisponibile() + larghezza : larghezza;
    QCOMPARE(g->LarghezzaColonna(colonna), atteso);
    const QVariant a = g->model()->headerData(colonna - 1, Qt::Horizontal, Qt::TextAlignmentRole);
    // The header's alignment may be unset, or hold a vertical part too. Unset counts as left, and
    // the mask drops the vertical flags before the comparison.
    const int orizzontale = a.isValid() ? a.toInt() & int(Qt::AlignHorizontal_Mask) : int(Qt::AlignLeft);
    const int attesoAllineamento = allineamento == GrigliaRighe::Destra     ? int(Qt::AlignRight)
                                   : allineamento == GrigliaRighe::Centrato ? int(Qt::AlignHCenter)
                                                                            : int(Qt::AlignLeft);
    QCOMPARE(orizzontale == 0 ? int(Qt::AlignLeft) : orizzontale, attesoAllineamento);
    // The VAT summary and the references are read only.
    if (griglia == QLatin1String("grdInput1"))
        QVERIFY(w->objGridIva()->DisabilitaInserimento());
    if (griglia == QLatin1String("grdInput3"))
        QVERIFY(w->objGridDatiSupplementari()->DisabilitaInserimento());
}

// The typed columns of the lines grid are three; the others are filled by the program. The code in
// the last column reads like that of the descriptors, but its query has blanks inside, so the test
// searches the text instead of splitting it.
void TestFinestraFattura::colonneDigitate_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("altro"); // D<n> decimals, X<n> maximum, S no blanks, M upper case, V directive query
    QTest::newRow("1 Descrizione") << 1 << "Descrizione" << 0 << 900 << "";
    QTest::newRow("2 Importo") << 2 << "Importo" << 1 << 12 << "D3 X99999999";
    QTest::newRow("13 Sigla Iva") << 13 << "Sigla Iva" << 0 << 5
                                  << "S M VSELECT Descrizione FROM SigleIva WHERE Trim(Codice)=Trim('@VALORE')";
}

void TestFinestraFattura::colonneDigitate()
{
    QFETCH(int, colonna);
    QFETCH(QString, etichetta);
    QFETCH(int, tipo);
    QFETCH(int, lunghezza);
    QFETCH(QString, altro);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w && w->Righe());
    cDataGrid &griglia = w->Righe()->objGridFattura();
    // Goes over all 19 columns in every row, so a column that becomes editable by mistake fails
    // here even though it has no row in the table.
    for (int c = 1; c <= 19; ++c)
        QCOMPARE(griglia.IsInputColonna(c), c == 1 || c == 2 || c == 13);
    cDato &d = griglia.ColonnaInput(colonna);
    QCOMPARE(d.Etichetta(), etichetta);
    QCOMPARE(d.TipoInput(), tipo);
    QCOMPARE(d.LunghezzaMassima(), lunghezza);
    // The blank after the letter is part of the search: it tells the flag S from the S that begins
    // SELECT.
    QCOMPARE(d.SenzaSpazi(), altro.contains(QStringLiteral("S ")));
    QCOMPARE(d.Maiuscolo(), altro.contains(QStringLiteral("M ")));
    // The figures of the amount column, 3 decimals and a maximum of 99999999, are written here and
    // not read from the code, so another row starting with D would have to share them.
    if (altro.startsWith(QLatin1Char('D'))) {
        QCOMPARE(int(d.Decimali()), 3);
        QCOMPARE(d.ValoreMassimo().toLongLong(), 99999999LL);
    }
    // The directive is found by its V and the first word of the query. Dropping one character
    // leaves the text from SELECT on, which must equal the directive's third entry exactly.
    const qsizetype v = altro.indexOf(QStringLiteral("VSELECT"));
    if (v >= 0) {
        QCOMPARE(d.Direttiva().value(0).toString(), QStringLiteral("VerificaCodice"));
        QCOMPARE(d.Direttiva().value(1).toString(), md::ConnessioneAzienda);
        QCOMPARE(d.Direttiva().value(2).toString(), altro.mid(v + 1));
    } else {
        QVERIFY(d.Direttiva().isEmpty());
    }
}

// Alt with F, P and X stand for modes 0, 1 and 2. Mode -1 marks the keys that must do nothing: Alt
// has to be the only modifier, so Ctrl+Alt+F is refused, and a creation already under way stops
// even Alt+F.
void TestFinestraFattura::tastiAlt_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("modificatori");
    QTest::addColumn<bool>("guardia"); // a creation already under way
    QTest::addColumn<int>("modo");     // -1: the handler is not called
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << false << 0;
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << false << 1;
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << false << 2;
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << false << -1;
    QTest::newRow("Ctrl+Alt+F") << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::AltModifier) << false << -1;
    QTest::newRow("Alt+G") << int(Qt::Key_G) << int(Qt::AltModifier) << false << -1;
    QTest::newRow("Alt+F durante una creazione") << int(Qt::Key_F) << int(Qt::AltModifier) << true << -1;
}

void TestFinestraFattura::tastiAlt()
{
    QFETCH(int, tasto);
    QFETCH(int, modificatori);
    QFETCH(bool, guardia);
    QFETCH(int, modo);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    // The guard is shared by the whole program and not held by the window, so the test makes sure
    // it is down before giving it the row's value.
    QCOMPARE(mFatturaImmediata::CreazioneFEInCorso(), false);
    mFatturaImmediata::ImpostaCreazioneFEInCorso(guardia);
    auto *campo = w->findChild<QLineEdit *>(QStringLiteral("txtCausaleDocumento"));
    // The field must be on the card being shown before it can take the focus. Sending the key from
    // a text field also shows that the window takes it before the field does.
    m_prova->comando(QStringLiteral("#CMD:Scheda3"));
    campo->setFocus();
    // Emptied after the card has been chosen, so that the count below covers only what the key
    // sends.
    w->comandi.clear();
    QTest::keyClick(campo, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
    // A key taken by the window types nothing.
    if (modo >= 0)
        QCOMPARE(campo->text(), QString());
    if (modo < 0) {
        // The key did nothing: only an Alt+F that follows starts a creation, unless one is under way.
        QTest::keyClick(campo, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(w->comandi.size(), guardia ? 0 : 1);
        if (!guardia)
            QCOMPARE(w->comandi.at(0).nModoCreaFE, quint8(0));
        return;
    }
    QCOMPARE(w->comandi.size(), 1);
    const FatturaRegistrata::Comando &c = w->comandi.at(0);
    QCOMPARE(c.nTipo, tqFrame::Comando::Form);
    QCOMPARE(c.cComando, QStringLiteral("CreaFE"));
    QCOMPARE(c.nScheda, quint8(0));
    QCOMPARE(c.nModoCreaFE, quint8(modo));
    // The guard was already up when the command reached the window. Raised later, a second key
    // pressed meanwhile could start another creation.
    QVERIFY(c.lGuardia);
    // The mode serves one creation; a new document's card opens no register,
    // so the guard is down again.
    QCOMPARE(w->Stato().nModoCreaFE, quint8(0));
    QVERIFY(!mFatturaImmediata::CreazioneFEInCorso());
}

// An answer of 0 also means that no question is expected. The same series asks nothing even with a
// changed card, and another series asks only if the card was changed; No replaces the window,
// Cancel keeps the old one.
void TestFinestraFattura::altraSerie_data()
{
    QTest::addColumn<QString>("seconda"); // the key run while the editor is open
    QTest::addColumn<bool>("cambiata");   // the card was changed
    QTest::addColumn<int>("risposta");    // to the question whether to save it
    QTest::addColumn<bool>("riaperta");   // a new window for the new series
    QTest::newRow("stessa serie") << "FatturaImmediata" << true << 0 << false;
    QTest::newRow("altra serie, scheda intatta") << "FatturaImmediata2" << false << 0 << true;
    QTest::newRow("altra serie, scheda cambiata, No") << "FatturaImmediata3" << true << int(tqSistema::vbNo) << true;
    QTest::newRow("altra serie, scheda cambiata, Annulla")
        << "FatturaImmediata3" << true << int(tqSistema::vbCancel) << false;
}

void TestFinestraFattura::altraSerie()
{
    QFETCH(QString, seconda);
    QFETCH(bool, cambiata);
    QFETCH(int, risposta);
    QFETCH(bool, riaperta);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    // A QPointer becomes null when the window is destroyed, so the test can wait for its end
    // without touching a deleted object.
    QPointer<FatturaRegistrata> prima = m_prova->apri();
    QVERIFY(prima);
    // Copied now, because the session will name another series by the time the two are compared.
    const SerieFattura serieIniziale = prima->Stato().serie;
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(prima->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    if (cambiata) {
        m_prova->comando(QStringLiteral("#CMD:Scheda3"));
        auto *causale = prima->findChild<QLineEdit *>(QStringLiteral("txtCausaleDocumento"));
        causale->setFocus();
        QTest::keyClicks(causale, QStringLiteral("Saldo lavori"));
    }
    m_prova->messaggi.azzera();
    // The answer is queued beforehand, since the question is asked inside apri(), before the call
    // returns.
    if (risposta)
        m_prova->messaggi.rispondi({quint8(risposta)});

    // The session already holds the new series when the editor is run again, whether or not the
    // open window gives way.
    m_prova->serie(seconda);
    FatturaRegistrata *dopo = m_prova->apri();
    // A window is expected even after Cancel: the old one is returned, not null.
    QVERIFY(dopo);
    // A changed card is offered for saving before the window goes; an unchanged one is left.
    QCOMPARE(m_prova->messaggi.conteggio(), risposta ? 1 : 0);
    if (riaperta) {
        QVERIFY(dopo != prima.data());
        // The old window need not be gone when apri() returns, so its destruction is waited for
        // instead of checked at once.
        QTRY_VERIFY(!prima);
        QCOMPARE(dopo->Stato().serie, SerieFattura::DaSessione());
        QCOMPARE(dopo->windowTitle(), dopo->Stato().serie.DidascaliaFinestra());
    } else {
        QCOMPARE(dopo, prima.data());
        // The window keeps its own series, whatever the session says now.
        QCOMPARE(dopo->Stato().serie, serieIniziale);
        QCOMPARE(dopo->windowTitle(), serieIniziale.DidascaliaFinestra());
        QCOMPARE(dopo->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    }
}

// Follows the panel of the selected document along its path: built into the session as HtmlNote,
// shown in the side menu's label, its links turned into commands, emptied during a search and
// restored after it.
void TestFinestraFattura::collegamentiPannello()
{
    // The customer has an e-mail address, which is why the panel is expected to have two links:
    // one to write to it and one to make the e-invoice.
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, EMail) "
                                   "VALUES (12, 'Rossi & Figli', 'ROSSI FIGLI', 'amministrazione@rossi.it')"));
    m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                   "Sezionale, SegnoMovimento, Importo) VALUES (12, 1, '2026-03-02', 0, 1, ?)"),
                    {Currency::daUnita(122).comeVariant()});
    // A document of another series is not in the list.
    m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                   "Sezionale, SegnoMovimento, Importo) VALUES (12, 1, '2026-03-02', 0, -1, 0)"));
    // The lower ID is that of the first insert, the document of the series being opened.
    const qint32 id = m_prova->valore(QStringLiteral("SELECT min(ID) FROM FattureEmesse")).toInt();
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    // The two rows share number, date and section and differ in the sign of the movement. A list
    // that ignored the sign would show both.
    QCOMPARE(w->tqExplorerBar1()->ModelloElenco()->rowCount(), 1);
    QVERIFY(w->tqExplorerBar1()->PosizionaRecord(id));
    QCOMPARE(w->tqExplorerBar1()->IDRecord(), id);
    w->AggiornaPannelloDocumento();
    const QString html = md::ValoriSessione(QStringLiteral("HtmlNote")).toString();
    QVERIFY2(html.contains(QStringLiteral("amministrazione@rossi.it")), qPrintable(html));

    // The panel in the side menu, and its links followed there.
    auto *note = qobject_cast<QLabel *>(w->tqExplorerBar1()->HTMLMenu()->Controllo(QStringLiteral("pnlNote")));
    QVERIFY(note);
    QCOMPARE(note->text(), html);
    QStringList indirizzi;
    // Takes the address out of each href, so the links are followed in the order in which the
    // panel holds them.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(html); it.hasNext();)
        indirizzi << it.next().captured(1);
    QCOMPARE(indirizzi.size(), 2);
    w->comandi.clear();
    for (const QString &indirizzo : indirizzi)
        emit note->linkActivated(indirizzo);
    QCOMPARE(w->comandi.size(), 2);
    QCOMPARE(w->comandi.at(0).nTipo, tqFrame::Comando::Form);
    QCOMPARE(w->comandi.at(0).cComando, QStringLiteral("InviaEMail"));
    QCOMPARE(w->comandi.at(1).nTipo, tqFrame::Comando::Form);
    QCOMPARE(w->comandi.at(1).cComando, QStringLiteral("CreaFE"));
    // While the search box has the focus the panel is empty and stays so.
    m_prova->comando(QStringLiteral("#CMD:RicercaFocus"));
    QVERIFY(w->Stato().lRicercaAttiva);
    QCOMPARE(md::ValoriSessione(QStringLiteral("HtmlNote")).toString(), QString());
    QCOMPARE(note->text(), QString());
    // An explicit refresh during the search must leave the panel empty. When the search box loses
    // the focus the panel is rebuilt, and for the same record it must give the same text as
    // before.
    w->AggiornaPannelloDocumento();
    QCOMPARE(md::ValoriSessione(QStringLiteral("HtmlNote")).toString(), QString());
    m_prova->comando(QStringLiteral("#CMD:RicercaBlur"));
    QVERIFY(!w->Stato().lRicercaAttiva);
    QCOMPARE(md::ValoriSessione(QStringLiteral("HtmlNote")).toString(), html);
    // The page's own links reach the same handler.
    m_prova->comando(QStringLiteral("#CMD:Stampa2"));
    // "#CMD:Stampa2" arrives split in two: the command "Stampa" and the card number 2.
    QCOMPARE(w->comandi.last().cComando, QStringLiteral("Stampa"));
    QCOMPARE(w->comandi.last().nScheda, quint8(2));
}

// Entering the lines requires a customer. The test moves the focus there twice, first without and
// then with one, and checks the two outcomes: sent back to the customer box, or customer locked.
void TestFinestraFattura::clienteBloccatoEntrandoNelleRighe()
{
    // A customer of the register: leaving the box checks it.
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) "
                                   "VALUES (12, 'Rossi & Figli', 'ROSSI FIGLI')"));
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    // Widgets receive the keyboard focus only in an active window, so the test waits for that
    // before moving it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtNominativo"));
    auto *righe = w->findChild<GrigliaRighe *>(QStringLiteral("grdInput0"));
    // Without a customer the focus goes back to the customer.
    righe->setFocus();
    // The focus may be sent back after setFocus has returned, so the condition is retried while
    // events are processed.
    QTRY_VERIFY(cliente->hasFocus());
    QVERIFY(cliente->isEnabled());
    // With one, entering the lines locks it.
    cliente->setText(QStringLiteral("12"));
    righe->setFocus();
    QTRY_VERIFY(!cliente->isEnabled());
    QVERIFY(!cliente->hasFocus());
}

void TestFinestraFattura::riferimentoApertoDallaGriglia_data()
{
    QTest::addColumn<bool>("doppioClic"); // else Enter
    QTest::newRow("Invio") << false;
    QTest::newRow("doppio clic") << true;
}

// Enter and a double click on a reference must open the same inner card, corScheda3. One row is
// prepared by hand, so no stored document is needed.
void TestFinestraFattura::riferimentoApertoDallaGriglia()
{
    QFETCH(bool, doppioClic);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    m_prova->comando(QStringLiteral("#CMD:Scheda4"));
    auto *g = w->findChild<GrigliaRighe *>(QStringLiteral("grdInput3"));
    QWidget *interna = w->findChild<QWidget *>(QStringLiteral("corScheda3"));
    // With an argument the call sets the number of rows; the grid needs one before a cell can be
    // filled and the row made current.
    g->Righe(1);
    g->ImpostaCella(1, QStringLiteral("TipoDato"), QStringLiteral("Dati Contratto"), GrigliaRighe::Sinistra);
    g->RigaCorrente(1);
    g->setFocus();
    QTRY_VERIFY(g->hasFocus());
    // Checked first, so that the visibility found afterwards is the effect of the key or click.
    QVERIFY(!interna->isVisible());
    // Item views take mouse events on their viewport but keys on themselves, so the two ways in
    // have different targets. Index (0, 0) of the model is row 1, column 1 of the grid.
    auto apri = [&] {
        if (doppioClic)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
        else
            QTest::keyClick(g, Qt::Key_Return);
    };
    apri();
    QVERIFY(interna->isVisible());
    QCOMPARE(w->tqExplorerBar1()->StatoSchedaInterna(), tqFrame::SchedaInterna::Aperta);
}

// The handler receives the flag by reference and raises it when it finds a reason of its own. The
// test tries no reason, then a customer from a pro-forma, then changed lines, one at a time.
void TestFinestraFattura::documentoDaProFormaSempreModificato()
{
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    DatiScheda &aDati = w->tqExplorerBar1()->aDatis();
    // Descriptor 2 is the customer, txtNominativo.
    aDati[2].Valore(QStringLiteral("12"));
    bool modificata = false;
    w->SchedaModificata(aDati, modificata);
    QVERIFY(!modificata);
    // The customer taken over from the pro-forma.
    w->Stato().nClienteProForma = 12;
    w->SchedaModificata(aDati, modificata);
    QVERIFY(modificata);
    // Changed lines.
    w->Stato().nClienteProForma = -1;
    w->Stato().lRigheModificate = true;
    modificata = false;
    w->SchedaModificata(aDati, modificata);
    QVERIFY(modificata);
}

// Enters one line and checks the result in three places: the labels of the cards, the totals kept
// by the window and the VAT summary grid.
void TestFinestraFattura::totaliMostrati()
{
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    // Both contributions and the withholding are set to zero, which leaves a sum that can be done
    // by hand: 1000 at 22% gives 220 of VAT and 1220 in total.
    w->Stato().nAlqCassa1 = Currency();
    w->Stato().nAlqCassa2 = Currency();
    w->Stato().nAlqRitenuta = Currency();
    RigaFattura riga;
    riga.cDescrizione = QStringLiteral("Consulenza");
    riga.nImporto = Currency::daUnita(1000);
    riga.nAliquotaIva = Currency::daUnita(22);
    riga.cSiglaIva = QStringLiteral("22");
    // The line goes into the grid before the totals are computed, as CalcolaTotali is given no
    // lines of its own.
    w->Righe()->MostraRighe({riga});
    w->CalcolaTotali();
    // Cards 0 and 1 show the same totals; the save reads them from the window.
    for (int n : {1, 38})
        QCOMPARE(testoEtichetta(w, n), QStringLiteral("1.000,00 "));
    for (int n : {2, 37})
        QCOMPARE(testoEtichetta(w, n), QStringLiteral("220,00 "));
    for (int n : {3, 35})
        QCOMPARE(testoEtichetta(w, n), QStringLiteral("1.220,00"));
    QCOMPARE(w->Totali().totali.nImporto, Currency::daUnita(1220));
    QCOMPARE(w->Totali().RigheIva().size(), size_t(1));
    // The summary: one row per code, then the bold totals row.
    auto *g = w->findChild<GrigliaRighe *>(QStringLiteral("grdInput1"));
    // One VAT code gives one row, and the totals row makes two. Column 6 is the hidden rate, still
    // filled in for the code's row.
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(g->TestoCella(1, 1), QStringLiteral("22"));
    QCOMPARE(g->ValoreCella(1, 3), Currency::daUnita(1000));
    QCOMPARE(g->ValoreCella(1, 4), Currency::daUnita(220));
    QCOMPARE(g->ValoreCella(1, 6), Currency::daUnita(22));
    QCOMPARE(g->TestoCella(2, 2), QStringLiteral("Totali"));
    for (int c = 2; c <= 4; ++c)
        QVERIFY(g->GrassettoCella(2, c));
    QVERIFY(!g->GrassettoCella(1, 2));
}

void TestFinestraFattura::pannelloSegueElenco_data()
{
    QTest::addColumn<int>("idProForma");
    QTest::newRow("nessuna pro-forma in arrivo") << 0;
    QTest::newRow("pro-forma in arrivo") << 5;
}

void TestFinestraFattura::pannelloSegueElenco()
{
    QFETCH(int, idProForma);
    // Two customers with different addresses, one document each, so that the address in the panel
    // tells which record it was built for.
    for (int c : {12, 13}) {
        m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, EMail) "
                                       "VALUES (?, 'Cliente', 'CLIENTE', ?)"),
                        {c, QStringLiteral("cliente%1@esempio.it").arg(c)});
        m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                       "Sezionale, SegnoMovimento, Importo) VALUES (?, ?, '2026-03-02', 0, 1, 0)"),
                        {c, c});
    }
    const qint32 id13 = m_prova->valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE codRubrica = 13")).toInt();
    const qint32 id12 = m_prova->valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE codRubrica = 12")).toInt();
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    // Starts from the other document, so that the later move to id13 is a real change of record.
    QVERIFY(w->tqExplorerBar1()->PosizionaRecord(id12));
    // Set after the window is open: present at the opening, it would make the editor start a new
    // document, as daProFormaNuovoDocumento shows, and there would be no list to move in.
    md::ValoreSessione(QStringLiteral("IDProForma"), idProForma);
    // Emptied before the move, so that text left from the first document cannot be taken for a
    // rebuilt panel, and an untouched panel can be recognised by its being empty.
    md::ValoreSessione(QStringLiteral("HtmlNote"), QString());
    // Moving in the list rebuilds the panel, unless a pro-forma is being handed over.
    QVERIFY(w->tqExplorerBar1()->PosizionaRecord(id13));
    const QString html = md::ValoriSessione(QStringLiteral("HtmlNote")).toString();
    if (idProForma == 0)
        QVERIFY2(html.contains(QStringLiteral("cliente13@esempio.it")), qPrintable(html));
    else
        QCOMPARE(html, QString());
    // The session value would otherwise make a later opening start a new document.
    md::ValoreSessione(QStringLiteral("IDProForma"), 0);
}

void TestFinestraFattura::daProFormaNuovoDocumento()
{
    // Handed over from a pro-forma, the editor starts a new document by itself.
    md::ValoreSessione(QStringLiteral("IDProForma"), 5);
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    md::ValoreSessione(QStringLiteral("IDProForma"), 0);
    QVERIFY(w);
    // The input card is reached without any "#CMD:Aggiungi", and its state is that of an insertion
    // on card 0.
    QCOMPARE(w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(w->tqExplorerBar1()->SchedaInput(), quint8(0));
    QVERIFY(w->Stato().lInserimento);
    // An ordinary new document, not a window serving one record.
    QCOMPARE(w->tqExplorerBar1()->IDSingoloInput(), 0);
}

// The editor on a screen it fits, as on the office's PCs: on a smaller one it
// is made smaller with its grids.
PROVA_MAIN_CON_APPLICAZIONE(TestFinestraFattura, SchermiVirtuali::Imposta({{QSize(1600, 1000)}}); QTEST_MAIN_SETUP())
} // namespace tst_frmfatturaimmediata

#include "tst_frmfatturaimmediata.moc"
