// The customer selection on a real company file: the criteria of the
// communication window (one row per condition and per combination that
// matters), each customer once however many branches, subscriptions and
// invoices it has, values with quotes harmless, the old selection replaced;
// then the ticks of the check list and what the consumers read; two users at
// two PCs preparing selections in one company side by side, and a company
// database of an older version brought up to the keyed selection; the
// customers by name in the order of the lists on screen.
#include "support/AziendaPosta.h"

#include "common/Connessione.h"
#include "customers/ComandiRubrica.h"
#include "database/mStruttureMDB.h"
#include "framework/QueryElenco.h"
#include "mail/SelezioneClienti.h"
#include "support/RaccoltaProve.h"

#include <QSysInfo>
#include <QtTest>

namespace tst_selezioneclienti {

using namespace SelezioneClienti;

namespace {

// 1 Rossi: address; postal branch Milano (MI) and another in Roma (RM);
//   suspended; subscriptions CONT ended 31/12/2020 and CONT again; one
//   invoice open, one settled.
// 2 Bianchi: empty address; postal branch L'Aquila (AQ); subscription PAGHE
//   without an end; one invoice settled.
// 3 Verdi: no address (null); postal branch Roma (RM); subscription of a
//   service missing from Programmi, ending 01/01/2030.
// 4 Neri: address; no branch; two open invoices; subscription CONT.
class Azienda : public AziendaPosta
{
public:
    Azienda()
    {
        db()->Esegui(QStringLiteral("DELETE FROM RubricaSedi"));
        id[1] = cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it")});
        id[2] = cliente({2, QStringLiteral("Bianchi Srl"), QStringLiteral("")});
        id[3] = cliente({3, QStringLiteral("Verdi Spa"), QString()});
        id[4] = cliente({4, QStringLiteral("Neri snc"), QStringLiteral("neri@example.it")});
        db()->Esegui(QStringLiteral("DELETE FROM RubricaSedi"));
        sede(1, true, QStringLiteral("Milano"), QStringLiteral("MI"));
        sede(1, false, QStringLiteral("Roma"), QStringLiteral("RM"));
        sede(2, true, QStringLiteral("L'Aquila"), QStringLiteral("AQ"));
        sede(3, true, QStringLiteral("Roma"), QStringLiteral("RM"));
        InserisciRiga(QStringLiteral("RubricaVarie"),
                      {{QStringLiteral("IDRubrica"), id[1]}, {QStringLiteral("BloccaFatturazione"), true}});
        for (const char *p : {"CONT", "PAGHE"})
            InserisciRiga(QStringLiteral("Programmi"), {{QStringLiteral("SiglaProgramma"), QString::fromLatin1(p)},
                                                        {QStringLiteral("Descrizione"), QString::fromLatin1(p)}});
        abbonamento(1, QStringLiteral("CONT"), QDate(2020, 12, 31));
        abbonamento(1, QStringLiteral("CONT"), QDate());
        abbonamento(2, QStringLiteral("PAGHE"), QDate());
        abbonamento(3, QStringLiteral("ZZZ"), QDate(2030, 1, 1));
        abbonamento(4, QStringLiteral("CONT"), QDate());
        fattura({.numero = 1, .cliente = 1});
        fattura({.numero = 2, .cliente = 1, .chiusa = true});
        fattura({.numero = 3, .cliente = 2, .chiusa = true});
        fattura({.numero = 4, .cliente = 4});
        fattura({.numero = 5, .cliente = 4});
    }
    void sede(int cliente, bool postale, const QString &comune, const QString &provincia)
    {
        InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), id[cliente]},
                                                      {QStringLiteral("RecapitoPostale"), postale},
                                                      {QStringLiteral("Comune"), comune},
                                                      {QStringLiteral("Provincia"), provincia}});
    }
    void abbonamento(qint64 cliente, const QString &programma, const QDate &fine)
    {
        InserisciRiga(QStringLiteral("Abbonamenti"),
                      {{QStringLiteral("codRubrica"), cliente},
                       {QStringLiteral("codSiglaProgramma"), programma},
                       {QStringLiteral("DataFineAssistenza"), fine.isValid() ? QVariant(fine) : QVariant()}});
    }
    // The customers (by code) of the ticked rows, by code.
    QList<int> selezionati() const
    {
        QList<int> codici;
        for (const QVariant &v : Righe(QStringLiteral("SELECT Rubrica.Codice FROM ClientiSelezionati JOIN Rubrica ON "
                                                      "Rubrica.ID = ClientiSelezionati.IDRubrica WHERE Flag "
                                                      "ORDER BY Rubrica.Codice")))
            codici << v.toInt();
        return codici;
    }
    QVariantList Righe(const QString &sql) const
    {
        QVariantList v;
        tqGestioneTabelle::Recordset rs(db(), sql);
        for (; !rs.Eof(); rs.MoveNext())
            v << rs[0].Value();
        return v;
    }
    QHash<int, qint32> id;
};

} // namespace

class TestSelezioneClienti : public QObject
{
    Q_OBJECT

private slots:
    void seleziona_data()
    {
        QTest::addColumn<Criteri>("criteri");
        QTest::addColumn<QList<int>>("clienti");
        QTest::newRow("nessun criterio: tutti") << Criteri{} << QList<int>{1, 2, 3, 4};
        QTest::newRow("e-mail: solo indirizzi non vuoti") << Criteri{.lEmail = true} << QList<int>{1, 4};
        QTest::newRow("sospesi") << Criteri{.lSospesi = true} << QList<int>{1};
        QTest::newRow("fine assistenza, passata o futura") << Criteri{.lFineAssistenza = true} << QList<int>{1, 3};
        QTest::newRow("fatture da saldare") << Criteri{.lFatture = true} << QList<int>{1, 4};
        QTest::newRow("comune del recapito postale") << Criteri{.cComune = QStringLiteral("Roma")} << QList<int>{3};
        QTest::newRow("comune con apostrofo") << Criteri{.cComune = QStringLiteral("L'Aquila")} << QList<int>{2};
        QTest::newRow("comune in minuscolo") << Criteri{.cComune = QStringLiteral("milano")} << QList<int>{1};
        QTest::newRow("comune con virgolette")
            << Criteri{.cComune = QStringLiteral("Roma\" OR \"1\"=\"1")} << QList<int>{};
        QTest::newRow("provincia") << Criteri{.cProvincia = QStringLiteral("RM")} << QList<int>{3};
        QTest::newRow("prestazione esistente") << Criteri{.cProgramma = QStringLiteral("CONT")} << QList<int>{1, 4};
        QTest::newRow("prestazione non in Programmi") << Criteri{.cProgramma = QStringLiteral("ZZZ")} << QList<int>{};
        QTest::newRow("prestazione con apice") << Criteri{.cProgramma = QStringLiteral("X' OR '1'='1")} << QList<int>{};
        QTest::newRow("fine assistenza e prestazione sullo stesso abbonamento")
            << Criteri{.lFineAssistenza = true, .cProgramma = QStringLiteral("PAGHE")} << QList<int>{};
        QTest::newRow("fine assistenza e CONT")
            << Criteri{.lFineAssistenza = true, .cProgramma = QStringLiteral("CONT")} << QList<int>{1};
        QTest::newRow("e-mail e fatture") << Criteri{.lEmail = true, .lFatture = true} << QList<int>{1, 4};
        QTest::newRow("tutto insieme")
            << Criteri{true, true, true, true, QStringLiteral("Milano"), QString(), QStringLiteral("CONT")}
            << QList<int>{1};
    }
    void seleziona()
    {
        QFETCH(Criteri, criteri);
        QFETCH(QList<int>, clienti);
        Azienda a;
        Archivio archivio(a.db());
        // A selection left by an earlier run is replaced whole.
        archivio.SelezionaSoloCliente(a.id[2]);
        QCOMPARE(archivio.Seleziona(criteri), int(clienti.size()));
        QCOMPARE(a.selezionati(), clienti);
        QCOMPARE(archivio.Totale(), int(clienti.size()));
        QCOMPARE(archivio.Selezionati(), int(clienti.size()));
    }

    void spunte()
    {
        Azienda a;
        Archivio archivio(a.db());
        QCOMPARE(archivio.Seleziona({}), 4);
        // By name: Bianchi, Neri, Rossi, Verdi.
        QCOMPARE(archivio.ClientiSelezionati(), (QList<qint32>{a.id[2], a.id[4], a.id[1], a.id[3]}));
        archivio.ImpostaFlag(a.id[4], false);
        QCOMPARE(archivio.Selezionati(), 3);
        QCOMPARE(archivio.Totale(), 4);
        QCOMPARE(archivio.ClientiSelezionati(), (QList<qint32>{a.id[2], a.id[1], a.id[3]}));
        archivio.ImpostaTutti(true);
        QCOMPARE(archivio.Selezionati(), 4);
        archivio.ImpostaTutti(false);
        QCOMPARE(archivio.Selezionati(), 0);
        QCOMPARE(archivio.ClientiSelezionati(), QList<qint32>{});

        // A customer deleted since keeps its row, with empty data, first by name.
        archivio.ImpostaFlag(a.id[3], true);
        a.db()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {a.id[3]});
        const QList<Riga> righe = archivio.Righe();
        QCOMPARE(righe.size(), 4);
        QCOMPARE(righe[0].nIDRubrica, a.id[3]);
        QCOMPARE(righe[0].cCodice, QString());
        QCOMPARE(righe[0].cRagioneSociale, QString());
        QVERIFY(righe[0].lFlag);
        QCOMPARE(righe[1].cRagioneSociale, QStringLiteral("Bianchi Srl"));
        QCOMPARE(righe[1].cCodice, QStringLiteral("2"));
        QVERIFY(!righe[1].lFlag);
        // The next writer removes it.
        QCOMPARE(archivio.Seleziona({}), 3);
    }

    // Another user at another PC has a selection of its own (one customer
    // ticked out); this program's user writes through each writer of the
    // program: neither sees, replaces or ticks the other's rows. A row left
    // without a key by an older version belongs to nobody: no reader sees it
    // and the first writer drops it.
    void dueUtenti_data()
    {
        QTest::addColumn<QString>("scrittore");
        QTest::addColumn<QList<int>>("clienti"); // this user's selection, by code
        QTest::newRow("comunicazione a clienti") << "Seleziona" << QList<int>{1, 2, 3, 4};
        QTest::newRow("un solo cliente") << "SelezionaSoloCliente" << QList<int>{4};
        QTest::newRow("documento dalla scheda cliente") << "ComandiRubrica" << QList<int>{4};
    }
    void dueUtenti()
    {
        QFETCH(QString, scrittore);
        QFETCH(QList<int>, clienti);
        Azienda a;
        Archivio anna(a.altroPc(), QStringLiteral("anna@PC-SEGRETERIA"));
        QCOMPARE(anna.Seleziona({.lEmail = true}), 2);
        anna.ImpostaFlag(a.id[4], false);
        a.InserisciRiga(QStringLiteral("ClientiSelezionati"),
                        {{QStringLiteral("IDRubrica"), a.id[3]}, {QStringLiteral("Flag"), true}});

        Archivio io(a.db());
        QVERIFY(io.Postazione().endsWith(QLatin1Char('@') + QSysInfo::machineHostName()));
        QVERIFY(io.Postazione() != anna.Postazione());
        QCOMPARE(io.Totale(), 0);
        QCOMPARE(io.Righe().size(), 0);
        QCOMPARE(io.ClientiSelezionati(), QList<qint32>{});

        if (scrittore == QLatin1String("Seleziona"))
            io.Seleziona({});
        else if (scrittore == QLatin1String("SelezionaSoloCliente"))
            io.SelezionaSoloCliente(a.id[4]);
        else
            ComandiRubrica::Archivio(a.db()).SelezionaSoloCliente(a.id[4]);
        QList<qint32> attesi;
        for (const QList<qint32> perNome{a.id[2], a.id[4], a.id[1], a.id[3]}; const qint32 id : perNome)
            if (clienti.contains(a.id.key(id)))
                attesi << id;
        QCOMPARE(io.ClientiSelezionati(), attesi);
        QCOMPARE(io.Totale(), int(clienti.size()));
        QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM ClientiSelezionati WHERE IFNULL(Postazione, '') = ''"))
                     .toInt(),
                 0);

        // The other user's ticks stay as they were, whatever this one ticks.
        io.ImpostaFlag(a.id[4], true);
        io.ImpostaFlag(a.id[1], false);
        io.ImpostaTutti(true);
        QCOMPARE(anna.Totale(), 2);
        QCOMPARE(anna.Selezionati(), 1);
        QCOMPARE(anna.ClientiSelezionati(), QList<qint32>{a.id[1]});
        const QList<Riga> righeAnna = anna.Righe();
        QCOMPARE(righeAnna.size(), 2);
        QCOMPARE(righeAnna[0].cRagioneSociale, QStringLiteral("Neri snc"));
        QVERIFY(!righeAnna[0].lFlag);

        // And the other way round: her new selection leaves this one alone.
        anna.SelezionaSoloCliente(a.id[2]);
        anna.ImpostaTutti(false);
        QCOMPARE(io.ClientiSelezionati(), attesi);
        QCOMPARE(io.Selezionati(), int(clienti.size()));
        QCOMPARE(anna.Totale(), 1);
    }

    // A company database of an older version: its selection table has no key.
    // Opening the company adds the key column and its index; the old rows
    // are nobody's (not shown, not merged) until the first writer drops them.
    void selezionePrecedente()
    {
        Azienda a;
        for (const char *sql : {"DROP INDEX \"ClientiSelezionati.idxPostazioneIDRubrica\"",
                                "ALTER TABLE ClientiSelezionati DROP COLUMN Postazione",
                                "DELETE FROM TQStrutturaCampi WHERE Tabella = 'ClientiSelezionati' AND "
                                "Campo = 'Postazione'",
                                "DELETE FROM TQStrutturaIndici WHERE Tabella = 'ClientiSelezionati' AND "
                                "Indice = 'idxPostazioneIDRubrica'"})
            a.db()->Esegui(QString::fromLatin1(sql));
        for (const int n : {1, 2})
            a.db()->Esegui(QStringLiteral("INSERT INTO ClientiSelezionati (IDRubrica, Flag) VALUES (?, 1)"), {a.id[n]});

        QVERIFY(mStruttureMDB::StrutturaAzienda(AziendaPosta::Codice, QStringLiteral("Velmorasti"), true));
        QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('ClientiSelezionati') "
                                         "WHERE name = 'Postazione'"))
                     .toInt(),
                 1);
        QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('ClientiSelezionati') "
                                         "WHERE name = 'ClientiSelezionati.idxPostazioneIDRubrica'"))
                     .toInt(),
                 1);
        QCOMPARE(a.righe(QStringLiteral("ClientiSelezionati")), 2);

        Archivio io(a.db());
        QCOMPARE(io.Totale(), 0);
        QCOMPARE(io.ClientiSelezionati(), QList<qint32>{});
        io.SelezionaSoloCliente(a.id[3]);
        QCOMPARE(a.righe(QStringLiteral("ClientiSelezionati")), 1);
        QCOMPARE(io.ClientiSelezionati(), QList<qint32>{a.id[3]});
    }

    // Names beginning with an accented capital take their place among the
    // others, as the list of the selected customers on screen orders them
    // (the program's collation), not after "Z": in the check list and in
    // what the mail merge prints.
    void ordineNomi_data()
    {
        QTest::addColumn<bool>("unione");
        QTest::newRow("righe della lista") << false;
        QTest::newRow("clienti dell'unione") << true;
    }
    void ordineNomi()
    {
        QFETCH(bool, unione);
        AziendaPosta a;
        a.db()->Esegui(QStringLiteral("DELETE FROM Rubrica"));
        QHash<qint32, QString> nomi;
        qint64 codice = 0;
        for (const char *nome : {"Zeta", "Àrgento", "Bianchi", "argento"}) {
            const QString n = QString::fromUtf8(nome);
            nomi.insert(a.cliente({.codice = ++codice, .ragioneSociale = n}), n);
        }
        Archivio archivio(a.db());
        QCOMPARE(archivio.Seleziona({}), 4);
        QStringList schermo;
        tqGestioneTabelle::Recordset rs(a.db(),
                                        QStringLiteral("SELECT RagioneSociale FROM Rubrica ORDER BY ") +
                                            QueryElenco::OrdineAlfabetico(QStringLiteral("RagioneSociale, Codice")));
        for (; !rs.Eof(); rs.MoveNext())
            schermo << rs[QStringLiteral("RagioneSociale")].Testo();
        QCOMPARE(schermo.last(), QStringLiteral("Zeta"));
        QStringList letti;
        if (unione) {
            for (const qint32 id : archivio.ClientiSelezionati())
                letti << nomi.value(id);
        } else {
            for (const Riga &r : archivio.Righe())
                letti << r.cRagioneSociale;
        }
        QCOMPARE(letti, schermo);
    }

    void province()
    {
        Azienda a;
        a.InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), a.id[4]}});
        QCOMPARE(Archivio(a.db()).Province(),
                 (QStringList{QString(), QStringLiteral("AQ"), QStringLiteral("MI"), QStringLiteral("RM")}));
    }
};

PROVA_MAIN(TestSelezioneClienti)
} // namespace tst_selezioneclienti

#include "tst_selezioneclienti.moc"
