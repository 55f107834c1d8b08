// The plans SQLite makes for the reads that run once per document or per
// customer, on a company built by the schema engine: the numbering of the
// invoice editor, the gathering of one e-invoice, the batch print's and the
// payment slips' selections and the customer card's loads. Each is run as the
// program runs it, every statement it executes is caught on the connection,
// and none may read the whole of a table that grows with the years (a search
// through an index is what keeps them fast in a company of many years).

#include "support/AziendaFE.h"
#include "support/PianiInterrogazione.h"

#include "common/Connessione.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/ArchivioRubrica.h"
#include "invoicing/NumerazioneFattura.h"
#include "printing/SelezioneBollettini.h"
#include "printing/SelezioneStampaFatture.h"
#include "sdi/RaccoltaDatiFE.h"
#include "support/RaccoltaProve.h"

#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

namespace tst_pianiinterrogazioni {

namespace tg = tqGestioneTabelle;

namespace {

// The tables whose rows grow with every document, customer or year.
const QStringList TabelleCrescenti = {"FattureEmesse",
                                      "FattureEmesseDettaglioIva",
                                      "FattureProForma",
                                      "FattureProFormaDettaglioIva",
                                      "ImportiDaFatturare",
                                      "AltriDatiGestionali",
                                      "DatiSupplementari",
                                      "Incassi",
                                      "FattureElettroniche",
                                      "Notifiche",
                                      "CatalogoAllegati",
                                      "Abbonamenti",
                                      "Rubrica",
                                      "RubricaSedi",
                                      "RubricaPersone",
                                      "RubricaNote",
                                      "RubricaVarie"};

// The plan lines that read a growing table whole: "SCAN <table or alias>"
// with no index (a scan through an index serves an order, and with a LIMIT
// reads no more than it needs); a statement that cannot be planned is
// reported as well.
QStringList scansioni(tg::Connessione &c, const QStringList &istruzioni)
{
    static const QRegularExpression alias(QStringLiteral("\\b(\\w+)\\s+AS\\s+(\\w+)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scan(QStringLiteral("^SCAN (?:TABLE )?(\\w+)"));
    QStringList trovate;
    for (const QString &sql : istruzioni) {
        QHash<QString, QString> tabelle;
        for (auto m = alias.globalMatch(sql); m.hasNext();) {
            const auto a = m.next();
            tabelle.insert(a.captured(2).toLower(), a.captured(1));
        }
        for (const QString &riga : PianoInterrogazione(c, sql)) {
            if (riga.startsWith(QLatin1String("ERRORE "))) {
                trovate << riga + QStringLiteral("\n    in: ") + sql;
                continue;
            }
            const auto m = scan.match(riga);
            if (!m.hasMatch() || riga.contains(QLatin1String(" INDEX ")))
                continue;
            const QString nome = tabelle.value(m.captured(1).toLower(), m.captured(1));
            if (TabelleCrescenti.contains(nome, Qt::CaseInsensitive))
                trovate << riga + QStringLiteral("\n    in: ") + sql;
        }
    }
    return trovate;
}

// The statements caught contain each of the texts: the reads under test ran.
void verificaEseguite(const QStringList &istruzioni, const QStringList &attese)
{
    for (const QString &attesa : attese) {
        bool trovata = false;
        for (const QString &sql : istruzioni)
            trovata = trovata || sql.contains(attesa, Qt::CaseInsensitive);
        if (!trovata)
            qWarning().noquote() << istruzioni.join('\n');
        QVERIFY2(trovata, qPrintable(attesa + QStringLiteral(" not run")));
    }
}

} // namespace

class TestPianiInterrogazioni : public QObject
{
    Q_OBJECT

private slots:
    void numerazione();
    void raccoltaFatturaElettronica();
    void selezioneStampaLotto();
    void selezioneBollettini();
    void schedaCliente();
};

// The highest number of a sequence, a number taken, the dates allowed to a number.
void TestPianiInterrogazioni::numerazione()
{
    AziendaFE a;
    a.completa();
    tg::Connessione &c = *a.db();
    QStringList eseguite;
    {
        Istruzioni istruzioni(c);
        for (const auto &s : {NumerazioneFattura::Sequenza{1, 0, 2024}, NumerazioneFattura::Sequenza{-1, 1, 2024}}) {
            QCOMPARE(NumerazioneFattura::ProssimoNumero(c, s), s.nSegno == 1 && s.nSezionale == 0 ? 13 : 1);
            NumerazioneFattura::NumeroOccupato(c, s, 12);
            NumerazioneFattura::LimitiDataDocumento(c, s, 12);
        }
        eseguite = istruzioni.elenco();
    }
    verificaEseguite(eseguite, {QStringLiteral("SELECT NumeroDocumento FROM FattureEmesse"),
                                QStringLiteral("SELECT 1 FROM FattureEmesse"),
                                QStringLiteral("SELECT DataDocumento FROM FattureEmesse")});
    QVERIFY2(scansioni(c, eseguite).isEmpty(), qPrintable(scansioni(c, eseguite).join('\n')));
    // The year is a range of the dates within the sign and series, read in the index.
    for (const QString &sql : eseguite)
        QVERIFY2(PianoInterrogazione(c, sql).join('\n').contains(QLatin1String("SegnoMovimento=? AND Sezionale=? AND "
                                                                               "DataDocumento>? AND DataDocumento<?")),
                 qPrintable(sql + '\n' + PianoInterrogazione(c, sql).join('\n')));
}

// The whole gathering of one e-invoice, with its lines, summary, references and attachments.
void TestPianiInterrogazioni::raccoltaFatturaElettronica()
{
    AziendaFE a;
    const qint32 idRegistro = a.completa();
    a.altroDato(a.idRighe.front(), a.idFattura, QStringLiteral("CODICE"), QStringLiteral("X1"));
    a.supplementare(a.idFattura, AziendaFE::Supplementare{});
    a.allegato(AziendaFE::Allegato{.IDFatturaElettronica = idRegistro});
    tg::Connessione &c = *a.db();
    QStringList eseguite;
    {
        Istruzioni istruzioni(c);
        const mFatturaElettronica::RecordFattura r =
            mFatturaElettronica::RaccogliDatiFatturaEScriviImponibili(a.db(), idRegistro, true);
        QCOMPARE(r.IDFatturaEmessa, a.idFattura);
        eseguite = istruzioni.elenco();
    }
    verificaEseguite(eseguite,
                     {QStringLiteral("FROM FattureElettroniche"), QStringLiteral("FROM FattureEmesse "),
                      QStringLiteral("FROM RubricaSedi"), QStringLiteral("FROM ImportiDaFatturare"),
                      QStringLiteral("JOIN AltriDatiGestionali"), QStringLiteral("FROM FattureEmesseDettaglioIva"),
                      QStringLiteral("FROM DatiSupplementari"), QStringLiteral("FROM CatalogoAllegati")});
    QVERIFY2(scansioni(c, eseguite).isEmpty(), qPrintable(scansioni(c, eseguite).join('\n')));
}

// The batch print's reads: the newest year, the year's numbers and count, the
// documents of the batch; for invoices of each numbering, credit notes and open pro-formas.
void TestPianiInterrogazioni::selezioneStampaLotto()
{
    AziendaFE a;
    a.completa();
    a.proForma(42);
    tg::Connessione &c = *a.db();
    QStringList eseguite;
    {
        Istruzioni istruzioni(c);
        SelezioneStampaFatture::Archivio archivio(a.db());
        for (const auto &tipo : {SelezioneStampaFatture::Tipo(true, false), SelezioneStampaFatture::Tipo(true, true),
                                 SelezioneStampaFatture::Tipo(false, false)}) {
            for (int riga : {0, 2}) {
                archivio.AnnoRecente(tipo, riga);
                archivio.IntervalloAnno(tipo, 2024, riga);
                archivio.DocumentiAnno(tipo, 2024, riga);
                for (bool alfabetico : {true, false}) {
                    SelezioneStampaFatture::Parametri p;
                    p.nAnno = 2024;
                    p.nRigaNumerazione = riga;
                    p.lAlfabetico = alfabetico;
                    archivio.Selezione(tipo, p);
                    p.nDal = 1;
                    p.nAl = 20;
                    p.cGruppo = QStringLiteral("NORD");
                    archivio.Selezione(tipo, p);
                }
            }
        }
        eseguite = istruzioni.elenco();
    }
    verificaEseguite(eseguite, {QStringLiteral("FROM FattureEmesse AS F"), QStringLiteral("FROM FattureProForma AS F"),
                                QStringLiteral("LEFT JOIN Rubrica AS R")});
    QVERIFY2(scansioni(c, eseguite).isEmpty(), qPrintable(scansioni(c, eseguite).join('\n')));
}

// The payment slips: the newest year, the year's documents and numbers, the slips.
void TestPianiInterrogazioni::selezioneBollettini()
{
    AziendaFE a;
    a.completa();
    tg::Connessione &c = *a.db();
    QStringList eseguite;
    {
        Istruzioni istruzioni(c);
        ArchivioBollettini archivio(a.db());
        QCOMPARE(archivio.AnnoUltimoDocumento(), std::optional<int>(2024));
        QVERIFY(archivio.EsistonoDocumenti(2024));
        archivio.NumeriDellAnno(2024);
        for (bool alfabetico : {true, false}) {
            ParametriBollettini p;
            p.anno = 2024;
            p.alfabetico = alfabetico;
            QCOMPARE(archivio.Seleziona(p).size(), 1);
            p.dal = 1;
            p.al = 20;
            p.gruppo = QStringLiteral("NORD");
            archivio.Seleziona(p);
        }
        eseguite = istruzioni.elenco();
    }
    verificaEseguite(eseguite,
                     {QStringLiteral("ORDER BY DataDocumento DESC"), QStringLiteral("LEFT JOIN RubricaSedi")});
    QVERIFY2(scansioni(c, eseguite).isEmpty(), qPrintable(scansioni(c, eseguite).join('\n')));
}

// The customer card: the record, its branches, people, subscriptions, charges,
// documents with their collections, collections by day, files and the panel's figures.
void TestPianiInterrogazioni::schedaCliente()
{
    AziendaFE a;
    a.completa();
    a.incasso(a.idFattura);
    a.addebito(42, QStringLiteral("Canone"), Currency::daUnita(10));
    a.inserisci(QStringLiteral("CatalogoAllegati"),
                {{"codRubrica", 42}, {"NomeFile", "Contratto"}, {"IDFatturaElettronica", 0}});
    a.inserisci(QStringLiteral("RubricaNote"), {{"IDRubrica", a.idControparte}, {"Note", "Nota"}});
    a.inserisci(QStringLiteral("RubricaVarie"), {{"IDRubrica", a.idControparte}, {"Note", "Sospeso"}});
    a.inserisci(QStringLiteral("Abbonamenti"), {{"codRubrica", 42}, {"codSiglaProgramma", "PAGHE"}});
    tg::Connessione &c = *a.db();
    QStringList eseguite;
    {
        Istruzioni istruzioni(c);
        ArchivioRubrica rubrica(a.db());
        QVERIFY(rubrica.Leggi(a.idControparte).has_value());
        ArchivioGriglieRubrica griglie(a.db());
        QCOMPARE(griglie.Sedi(a.idControparte).size(), size_t(1));
        griglie.Persone(a.idControparte);
        QCOMPARE(griglie.Abbonamenti(42).size(), size_t(1));
        QCOMPARE(griglie.Addebiti(42).size(), size_t(1));
        QCOMPARE(griglie.Documenti(42).size(), size_t(1));
        griglie.IncassiPerGiorno(42);
        QCOMPARE(griglie.Allegati(42).size(), size_t(1));
        QVERIFY(griglie.Stato(a.idControparte).sospeso);
        eseguite = istruzioni.elenco();
    }
    verificaEseguite(eseguite, {QStringLiteral("FROM RubricaSedi"), QStringLiteral("FROM RubricaPersone"),
                                QStringLiteral("FROM Abbonamenti"), QStringLiteral("FROM ImportiDaFatturare"),
                                QStringLiteral("FROM FattureEmesse"), QStringLiteral("JOIN Incassi"),
                                QStringLiteral("FROM CatalogoAllegati"), QStringLiteral("FROM RubricaVarie"),
                                QStringLiteral("FROM RubricaNote")});
    QVERIFY2(scansioni(c, eseguite).isEmpty(), qPrintable(scansioni(c, eseguite).join('\n')));
}

PROVA_MAIN(TestPianiInterrogazioni)
} // namespace tst_pianiinterrogazioni

#include "tst_pianiinterrogazioni.moc"
