// The frame's list on a bare grid, without a frame, over a real SQLite file:
// order and search, the filter taken from the rows held or asked of the
// database, positioning by Id and reading again, the grid's current row both
// ways, the page's columns, and a database whose linked tables are not all
// there.
#include "support/FrameDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Connessione.h"
#include "common/tqGestioneTabelle.h"
#include "framework/DisposizioneFrame.h"
#include "framework/ElencoFrame.h"
#include "framework/tqModelloElenco.h"
#include "support/RaccoltaProve.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

#include <cmath>

namespace tst_elencoframe {

namespace {

// Clients of the fixture: (code, name).
const std::pair<int, const char *> Clienti[] = {
    {10, "Rossi Mario"},  {15, "Bianchi & Figli srl"}, {7, "D'Amico & C. sas"},
    {21, "L'Apetta srl"}, {30, "Zanetti Spa"},
};

const QStringList PerNome = {QStringLiteral("Bianchi & Figli srl"), QStringLiteral("D'Amico & C. sas"),
                             QStringLiteral("L'Apetta srl"), QStringLiteral("Rossi Mario"),
                             QStringLiteral("Zanetti Spa")};
const QStringList PerCodice = {QStringLiteral("D'Amico & C. sas"), QStringLiteral("Rossi Mario"),
                               QStringLiteral("Bianchi & Figli srl"), QStringLiteral("L'Apetta srl"),
                               QStringLiteral("Zanetti Spa")};

// The page's columns: code, name, date.
const QStringList Colonne = {QStringLiteral("Codice][Codice][1200][D][]"),
                             QStringLiteral("Ragione sociale][RagioneSociale][70%][S][]"),
                             QStringLiteral("Data][DataInserimento][30%][C]['dd/mm/yyyy']")};

QStringList nomi(const tqModelloElenco *m)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->Dati()->Valore(i, m->Dati()->IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
    return r;
}

QString nomeCorrente(const tqModelloElenco *m)
{
    const VistaElenco *rs = m->Dati();
    const int p = rs->Posizione();
    if (p < 0 || p >= rs->RecordCount())
        return QStringLiteral("<nessuna>");
    return rs->Valore(p, rs->IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
}

} // namespace

class TestElencoFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ordineERicerca_data();
    void ordineERicerca();
    void filtroDaRigheODaQuery_data();
    void filtroDaRigheODaQuery();
    void posizionaERilegge_data();
    void posizionaERilegge();
    void rigaCorrenteDellaGriglia();
    void colonne_data();
    void colonne();
    void collegamentoMancante();
    void celleDisegnateComeLoStile();

private:
    // The list of Rubrica (search keys: name, code, date) on the grid, read.
    std::unique_ptr<ElencoFrame> apri(QTableView &griglia, const QString &database,
                                      const QStringList &definizioni = Colonne);

    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    QStringList m_errori; // the faults of the list told to the page's side
    ElencoFrame::CasellaRicerca m_casella;
    QHash<QString, int> m_id;
};

void TestElencoFrame::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    QVERIFY(m_cartella->valida());
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_errori.clear();
    m_casella = {};
    m_id.clear();
    for (const auto &[codice, nome] : Clienti)
        m_id.insert(QString::fromUtf8(nome), m_cartella->aggiungiCliente(codice, QString::fromUtf8(nome)));
}

void TestElencoFrame::cleanup()
{
    m_messaggi.reset();
    m_cartella.reset();
}

std::unique_ptr<ElencoFrame> TestElencoFrame::apri(QTableView &griglia, const QString &database,
                                                   const QStringList &definizioni)
{
    ElencoFrame::Ospite ospite;
    ospite.segnalaErrore = [this](const QString &testo) { m_errori << testo; };
    ospite.casellaRicerca = [this]() -> std::optional<ElencoFrame::CasellaRicerca> { return m_casella; };
    auto elenco = std::make_unique<ElencoFrame>(ospite);
    griglia.resize(600, 300);
    elenco->ImpostaGriglia(&griglia);
    elenco->ImpostaQuery(QStringLiteral("ID, Codice, RagioneSociale, DataInserimento"), QStringLiteral("Rubrica"),
                         QString());
    elenco->ImpostaChiaviRicerca(
        {QStringLiteral("RagioneSociale"), QStringLiteral("Codice"), QStringLiteral("DataInserimento")});
    elenco->PreparaQuery();
    elenco->ApriConnessione(database);
    elenco->ImpostaColonneElenco(definizioni);
    elenco->CollegaGriglia();
    elenco->LeggiElenco();
    return elenco;
}

void TestElencoFrame::ordineERicerca_data()
{
    QTest::addColumn<int>("chiave");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("filtro");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("corrente");
    QTest::newRow("nome") << 1 << "" << false << PerNome << "Bianchi & Figli srl";
    QTest::newRow("nome cercato") << 1 << "ro" << false << PerNome << "Rossi Mario";
    QTest::newRow("oltre l'ultima") << 1 << "zz" << false << PerNome << "Zanetti Spa";
    QTest::newRow("codice cercato") << 2 << "11" << false << PerCodice << "Bianchi & Figli srl";
    QTest::newRow("chiave che la pagina non ha") << 4 << "ro" << false << PerNome << "Bianchi & Figli srl";
    QTest::newRow("filtro") << 1 << "SR" << true
                            << QStringList({QStringLiteral("Bianchi & Figli srl"), QStringLiteral("L'Apetta srl")})
                            << "Bianchi & Figli srl";
    QTest::newRow("filtro per codice") << 2 << "1" << true
                                       << QStringList({QStringLiteral("Rossi Mario"),
                                                       QStringLiteral("Bianchi & Figli srl"),
                                                       QStringLiteral("L'Apetta srl")})
                                       << "Rossi Mario";
    QTest::newRow("filtro senza righe") << 1 << "x') OR 1=1 --" << true << QStringList() << "<nessuna>";
}

void TestElencoFrame::ordineERicerca()
{
    QFETCH(int, chiave);
    QFETCH(QString, testo);
    QFETCH(bool, filtro);
    QFETCH(QStringList, righe);
    QFETCH(QString, corrente);
    QTableView griglia;
    auto elenco = apri(griglia, m_cartella->database());
    QCOMPARE(nomi(elenco->Modello()), PerNome);
    QCOMPARE(elenco->ChiaveOrdine(), QStringLiteral("RagioneSociale"));
    // The page's search box holds the text; the order chosen seeks it.
    m_casella = {testo, filtro};
    elenco->OrdinaElenco(chiave);
    QCOMPARE(nomi(elenco->Modello()), righe);
    QCOMPARE(nomeCorrente(elenco->Modello()), corrente);
    const int riga = righe.indexOf(corrente);
    QCOMPARE(griglia.currentIndex().row(), riga);
    QCOMPARE(elenco->IDRecord(), m_id.value(corrente));
    QCOMPARE(elenco->ComponiSqlElenco().endsWith(QStringLiteral(" ORDER BY Codice COLLATE ALFABETICO")), chiave == 2);
    // The text typed is a bound value of the filter, never part of the statement.
    QCOMPARE(elenco->QueryInVigore().parametri.value(0).toString(), filtro ? testo : QString());
    QVERIFY(m_errori.isEmpty());
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestElencoFrame::filtroDaRigheODaQuery_data()
{
    // A row added to the database after the list was read: a filter taken
    // from the rows the list holds does not show it, one asked of the
    // database does.
    QTest::addColumn<int>("chiave");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("testo: dalle righe lette") << 1 << "ros" << QStringList({QStringLiteral("Rossi Mario")});
    QTest::newRow("data: dal database") << 3 << "2024" << (QStringList(PerNome) << QStringLiteral("Rossa Anna"));
}

void TestElencoFrame::filtroDaRigheODaQuery()
{
    QFETCH(int, chiave);
    QFETCH(QString, testo);
    QFETCH(QStringList, righe);
    QTableView griglia;
    auto elenco = apri(griglia, m_cartella->database());
    elenco->OrdinaElenco(chiave);
    m_cartella->aggiungiCliente(50, QStringLiteral("Rossa Anna"));
    m_casella = {testo, true};
    elenco->CercaElenco(true);
    QStringList ottenute = nomi(elenco->Modello());
    if (chiave == 3)
        ottenute.sort(); // the same date on every row: their order is the database's
    QStringList attese = righe;
    attese.sort();
    QCOMPARE(ottenute, attese);
    QCOMPARE(elenco->QueryInVigore().parametri.value(0).toString(), testo);
    QCOMPARE(elenco->Modello()->Dati()->Posizione(), 0);
    QCOMPARE(griglia.currentIndex().row(), 0);
    // The box emptied: the whole list again.
    m_casella = {QString(), true};
    elenco->CercaElenco(false);
    QCOMPARE(elenco->Modello()->rowCount(), chiave == 3 ? 6 : 5);
    QCOMPARE(elenco->QueryInVigore().testo, elenco->ComponiSqlElenco());
}

void TestElencoFrame::posizionaERilegge_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("trovato");
    QTest::addColumn<bool>("eliminato"); // the row is deleted before reading again
    QTest::addColumn<QString>("dopo");   // the current row read again
    QTest::newRow("riga dell'elenco") << "Rossi Mario" << true << false << "Rossi Mario";
    QTest::newRow("riga eliminata da un altro") << "L'Apetta srl" << true << true << "<nessuna>";
    QTest::newRow("Id che l'elenco non ha") << "Nessuno" << false << false << "Abete srl";
}

void TestElencoFrame::posizionaERilegge()
{
    QFETCH(QString, nome);
    QFETCH(bool, trovato);
    QFETCH(bool, eliminato);
    QFETCH(QString, dopo);
    QTableView griglia;
    auto elenco = apri(griglia, m_cartella->database());
    const qint32 id = m_id.value(nome, 9999);
    QCOMPARE(elenco->PosizionaRecord(id), trovato);
    // A row that is not there leaves the list after its last row: no current row.
    QCOMPARE(elenco->IDRecord(), trovato ? id : 0);
    QCOMPARE(griglia.currentIndex().row(), trovato ? PerNome.indexOf(nome) : -1);
    if (!trovato)
        QCOMPARE(elenco->Modello()->Dati()->Posizione(), 5);

    // Read again: a row added elsewhere shows, the current row stays (after
    // the last row when it has gone; without one, the first row is current).
    m_cartella->aggiungiCliente(1, QStringLiteral("Abete srl"));
    if (eliminato)
        tqGestioneTabelle::ConnessioniAperte(QStringLiteral("dbProva"))
            .Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {id});
    elenco->RileggeDatabase();
    QCOMPARE(elenco->Modello()->rowCount(), eliminato ? 5 : 6);
    QCOMPARE(nomi(elenco->Modello()).first(), QStringLiteral("Abete srl"));
    QCOMPARE(nomeCorrente(elenco->Modello()), dopo);
    QCOMPARE(griglia.currentIndex().row(), nomi(elenco->Modello()).indexOf(dopo));
}

void TestElencoFrame::rigaCorrenteDellaGriglia()
{
    QTableView griglia;
    auto elenco = apri(griglia, m_cartella->database());
    // The list's current row shows in the grid, selected.
    QCOMPARE(griglia.currentIndex().row(), 0);
    QVERIFY(elenco->PosizionaRecord(m_id.value(QStringLiteral("Zanetti Spa"))));
    QCOMPARE(griglia.currentIndex().row(), 4);
    QCOMPARE(griglia.selectionModel()->selectedRows().value(0).row(), 4);
    // A row the user makes current in the grid becomes the list's.
    griglia.setCurrentIndex(griglia.model()->index(1, 1));
    QCOMPARE(elenco->IDRecord(), m_id.value(QStringLiteral("D'Amico & C. sas")));
    // After the window has unloaded the grid no longer shows the list.
    elenco->Chiudi();
    QVERIFY(griglia.model() != elenco->Modello());
    QVERIFY(!elenco->ConnessioneAperta());
    QCOMPARE(elenco->Modello()->rowCount(), 0);
}

void TestElencoFrame::colonne_data()
{
    QTest::addColumn<QStringList>("definizioni");
    QTest::addColumn<QStringList>("intestazioni");
    QTest::addColumn<bool>("segnalato");
    QTest::newRow("colonne della pagina")
        << Colonne << QStringList({QStringLiteral("Codice"), QStringLiteral("Ragione sociale"), QStringLiteral("Data")})
        << false;
    // Without columns, or with one that cannot be read, every field of the query shows.
    const QStringList campi = {QStringLiteral("ID"), QStringLiteral("Codice"), QStringLiteral("RagioneSociale"),
                               QStringLiteral("DataInserimento")};
    QTest::newRow("nessuna colonna") << QStringList() << campi << false;
    QTest::newRow("allineamento sconosciuto")
        << QStringList({Colonne.at(0), QStringLiteral("Ragione sociale][RagioneSociale][70%][X][]")}) << campi << true;
}

void TestElencoFrame::colonne()
{
    QFETCH(QStringList, definizioni);
    QFETCH(QStringList, intestazioni);
    QFETCH(bool, segnalato);
    QTableView griglia;
    auto elenco = apri(griglia, m_cartella->database(), definizioni);
    QCOMPARE(m_errori.size(), segnalato ? 1 : 0);
    const tqModelloElenco *m = elenco->Modello();
    QVERIFY(griglia.model() == m);
    QStringList ottenute;
    for (int i = 0; i < m->columnCount(); ++i)
        ottenute << m->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(ottenute, intestazioni);
    if (definizioni.size() != 3 || segnalato)
        return;
    // The page's widths share the grid's width, again when the grid changes width.
    const double tpp = 1440.0 / griglia.logicalDpiX();
    std::vector<DisposizioneFrame::DefinizioneColonna> lette;
    for (const QString &d : definizioni)
        lette.push_back(DisposizioneFrame::LeggiColonna(d));
    for (const int larghezza : {600, 900}) {
        griglia.resize(larghezza, 300);
        elenco->AdattaSeCambiata();
        const auto attese = DisposizioneFrame::LarghezzeColonne(lette, larghezza * tpp, tpp, {});
        for (int i = 0; i < 3; ++i)
            QCOMPARE(griglia.horizontalHeader()->sectionSize(i), int(std::lround(attese[size_t(i)] / tpp)));
    }
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("17/05/2024"));
}

namespace {

// Where a cell has ink: the pixels that differ from the cell's background.
QRect inchiostro(const QImage &immagine, const QRect &cella)
{
    const QColor fondo = immagine.pixelColor(cella.right() - 1, cella.bottom() - 1);
    QRect r;
    for (int y = cella.top(); y <= cella.bottom(); ++y)
        for (int x = cella.left(); x <= cella.right(); ++x) {
            const QColor c = immagine.pixelColor(x, y);
            if (std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                    std::abs(c.blue() - fondo.blue()) >
                96)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

} // namespace

// The list draws its cells' text itself: in each cell, selected or not,
// aligned right, left or centred, cut short or not, the text stands where
// the style would have drawn it.
void TestElencoFrame::celleDisegnateComeLoStile()
{
    QTableView griglia;
    auto elenco = apri(griglia, m_cartella->database());
    griglia.horizontalHeader()->resizeSection(1, 60); // names cut short
    griglia.selectRow(1);
    griglia.show();
    QVERIFY(QTest::qWaitForWindowExposed(&griglia));
    // Painted again after the names' column is widened and the font grows:
    // no text stays as it was laid out before.
    for (int giro = 0; giro < 2; ++giro) {
        if (giro == 1) {
            griglia.horizontalHeader()->resizeSection(1, 400);
            QFont f = griglia.font();
            f.setPointSizeF(f.pointSizeF() * 1.5);
            griglia.setFont(f);
        }
        const QImage nostra = griglia.viewport()->grab().toImage();
        QStyledItemDelegate stile;
        QAbstractItemDelegate *propria = griglia.itemDelegate();
        griglia.setItemDelegate(&stile);
        const QImage attesa = griglia.viewport()->grab().toImage();
        griglia.setItemDelegate(propria);
        int confrontate = 0;
        for (int riga = 0; riga < elenco->Modello()->rowCount(); ++riga)
            for (int colonna = 0; colonna < 3; ++colonna) {
                const QRect cella = griglia.visualRect(elenco->Modello()->index(riga, colonna));
                const QRect a = inchiostro(attesa, cella), b = inchiostro(nostra, cella);
                const QString dove = QStringLiteral("giro %11, riga %1 colonna %2: %3,%4 %5x%6 invece di %7,%8 %9x%10")
                                         .arg(riga)
                                         .arg(colonna)
                                         .arg(b.x())
                                         .arg(b.y())
                                         .arg(b.width())
                                         .arg(b.height())
                                         .arg(a.x())
                                         .arg(a.y())
                                         .arg(a.width())
                                         .arg(a.height())
                                         .arg(giro);
                QVERIFY2(a.isValid() == b.isValid(), qPrintable(dove));
                if (!a.isValid())
                    continue;
                QVERIFY2(std::abs(a.left() - b.left()) <= 2 && std::abs(a.right() - b.right()) <= 2 &&
                             std::abs(a.top() - b.top()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2,
                         qPrintable(dove));
                ++confrontate;
            }
        QVERIFY(confrontate >= 12);
    }
}

void TestElencoFrame::collegamentoMancante()
{
    // A database of the list whose two tables are linked from two other
    // files, the first of which has gone: the list opens and reads the other.
    const QString cartella = m_cartella->percorso();
    const QString elencoDb = cartella + QStringLiteral("Collegati.db");
    const QString nazioni = cartella + QStringLiteral("Nazioni.db");
    tqGestioneTabelle::Connessione::Apri(elencoDb, true);
    tqGestioneTabelle::Connessione::Apri(nazioni, true)
        ->Esegui(QStringLiteral("CREATE TABLE Nazioni (ID INTEGER PRIMARY KEY, Nome TEXT COLLATE NOCASE)"));
    tqGestioneTabelle::CollegaTabella(elencoDb, nazioni, QStringLiteral("Nazioni"));
    tqGestioneTabelle::CollegaTabella(elencoDb, m_cartella->database() + QStringLiteral(".db"),
                                      QStringLiteral("Rubrica"));
    QVERIFY(QFile::remove(nazioni));

    QTableView griglia;
    auto elenco = apri(griglia, cartella + QStringLiteral("Collegati"));
    QVERIFY2(m_messaggi->conteggio() == 0, qPrintable(m_messaggi->testi().join(QLatin1Char('\n'))));
    QVERIFY(elenco->ConnessioneAperta());
    QCOMPARE(nomi(elenco->Modello()), PerNome);
    QVERIFY(m_errori.isEmpty());

    // A database that is not there at all is told, and the list stays empty.
    auto senza = apri(griglia, cartella + QStringLiteral("Assente"));
    QCOMPARE(m_messaggi->conteggio(), 1);
    QVERIFY(m_messaggi->ultima().testo.startsWith(QStringLiteral("Impossibile aprire l'archivio dell'elenco.\n")));
    QVERIFY(!senza->ConnessioneAperta());
    QCOMPARE(senza->Modello()->rowCount(), 0);
}

PROVA_MAIN(TestElencoFrame)
} // namespace tst_elencoframe

#include "tst_elencoframe.moc"
