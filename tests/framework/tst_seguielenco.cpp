// The list's current row followed by a record window (FinestraRecord's
// SeguiElenco and CollegaElenco), offscreen over a company database: the
// follower runs once for each row the user moves to, after the frame has
// moved to it, however many times the window hooks the list up; a move to
// another cell of the same row is no move; an error of the follower is shown
// over the window and the list is still followed.
#include "support/AziendaDiProva.h"
#include "support/FinestraDiProva.h"

#include "common/Errore.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QtTest>

namespace tst_seguielenco {

namespace {

// The side-menu page: a list of the groups and one empty card.
QByteArray Pagina()
{
    const std::pair<const char *, const char *> dichiarazioni[] = {
        {"TotaleSchedeInput", "1"},
        {"TitoloSchedaInput1", "Gruppo"},
        {"PulsantiSchedaInput1", "0"},
        {"TotaleSchedeStampa", "0"},
        {"IDHelp", "0"},
        {"TotaleMacro", "0"},
        {"TotaleVariabili", "0"},
        {"SqlSelect", "ID, Sigla, Descrizione"},
        {"SqlFrom", "Gruppi"},
        {"SqlWhere", ""},
        {"TotaleChiaviRicerca", "1"},
        {"ChiaveRicerca1", "Sigla"},
        {"CampiIntestazione", "Sigla, Descrizione"},
        {"TitoloElenco", "Gruppi"},
        {"TotaleColumnGrid", "2"},
        {"ColumnGrid1", "Codice][Sigla][1200][S][]"},
        {"ColumnGrid2", "Descrizione][Descrizione][100%][S][]"},
    };
    QByteArray pagina = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                        "<head><title>Prova</title></head><body>\n<div style=\"display:none\">\n";
    for (const auto &[id, testo] : dichiarazioni)
        pagina += QByteArray("<span id=\"") + id + "\">" + testo + "</span>\n";
    return pagina + "</div>\n<input type=\"hidden\" id=\"txtInterfaceVB\" value=\"\"/>\n</body></html>\n";
}

// Records the record the frame stands on each time the follower runs; it
// hooks the list up wherever a window may, and throws while told to.
class Finestra : public FinestraRecord
{
public:
    Finestra()
        : FinestraRecord({.nome = QStringLiteral("frmProvaElenco"),
                          .didascalia = QStringLiteral("Prova elenco"),
                          .larghezza = 6000,
                          .altezza = 4000})
    {
        SeguiElenco([this] {
            seguiti << Frame()->IDRecord();
            if (errore)
                throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Pannello non disponibile."));
        });
        auto *corInput0 = new QWidget(this);
        corInput0->setObjectName(QStringLiteral("corInput0"));
        CreaFrame();
    }
    void VisualizzaBrowse(bool &) override { agganci << CollegaElenco(); }
    void SchedaVisualizza(DatiScheda &, qint32, quint8) override { agganci << CollegaElenco(); }
    void RefreshBrowse(qint32, QString, bool, bool) override { agganci << CollegaElenco(); }
    using FinestraRecord::CollegaElenco;

    QList<qint32> seguiti;
    QList<bool> agganci; // what each CollegaElenco answered
    bool errore = false;
};

} // namespace

class TestSeguiElenco : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rigaSeguita();
    void erroreMostrato();

private:
    // Clicks the list's cell, as the user does.
    void clic(int riga, int colonna) const;

    std::unique_ptr<AziendaDiProva::Azienda> m_a;
    std::unique_ptr<FinestraDiProva<Finestra>> m_f;
    QList<qint32> m_id; // the groups, in the list's order
};

void TestSeguiElenco::init()
{
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    QFile pagina(m_a->cartelle.programma() + QStringLiteral("Menu/mnuProvaElenco.HTM"));
    QVERIFY(QDir().mkpath(m_a->cartelle.programma() + QStringLiteral("Menu")));
    QVERIFY(pagina.open(QIODevice::WriteOnly));
    pagina.write(Pagina());
    pagina.close();
    m_id.clear();
    for (const char *sigla : {"EST", "NORD", "SUD"})
        m_id << m_a->InserisciRiga(QStringLiteral("Gruppi"), {{QStringLiteral("Sigla"), QString::fromLatin1(sigla)},
                                                              {QStringLiteral("Descrizione"), QStringLiteral("Zona")}});
    m_f = std::make_unique<FinestraDiProva<Finestra>>(&m_a->messaggi);
    m_f->apri();
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {0}), (QStringList{"EST", "NORD", "SUD"}));
}

void TestSeguiElenco::cleanup()
{
    m_f.reset();
    m_a.reset();
}

void TestSeguiElenco::clic(int riga, int colonna) const
{
    auto *elenco = m_f->controllo<QTableView>(QStringLiteral("dbgElenco"));
    const QRect cella = elenco->visualRect(elenco->model()->index(riga, colonna));
    QVERIFY(cella.isValid());
    QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {}, cella.center());
    QCOMPARE(elenco->currentIndex().row(), riga);
}

void TestSeguiElenco::rigaSeguita()
{
    Finestra *w = m_f->finestra();
    // Hooked up once, by the first call after the frame gave the list its model.
    QVERIFY(!w->agganci.isEmpty());
    QVERIFY(w->agganci.first());
    QCOMPARE(w->agganci.count(true), 1);
    w->seguiti.clear();

    clic(2, 0);
    clic(2, 1); // another cell of the same row
    QCOMPARE(w->seguiti, QList<qint32>{m_id[2]});
    // The card opened and left again hooks the list up again: nothing is followed twice.
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_f->frame()->Visualizza(), qint32(2));
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), qint32(3));
    QVERIFY(!w->CollegaElenco());
    w->seguiti.clear();
    clic(0, 1);
    clic(1, 0);

    QCOMPARE(w->seguiti, (QList<qint32>{m_id[0], m_id[1]}));
    QCOMPARE(w->agganci.count(true), 1);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestSeguiElenco::erroreMostrato()
{
    Finestra *w = m_f->finestra();
    w->seguiti.clear();
    w->errore = true;
    clic(1, 0);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Pannello non disponibile.")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Prova elenco"));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));

    // The list is still followed.
    w->errore = false;
    clic(2, 0);
    QCOMPARE(w->seguiti, (QList<qint32>{m_id[1], m_id[2]}));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_f->frame()->IDRecord(), m_id[2]);
}

PROVA_MAIN(TestSeguiElenco)
} // namespace tst_seguielenco

#include "tst_seguielenco.moc"
