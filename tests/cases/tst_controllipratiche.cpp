// The rules of the case card without a screen: the time fields as typed and
// as checked, the state and sums of the activities, the stored form of a
// time, the phone, the details fragment and the questions.
#include "cases/ControlliPratiche.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_controllipratiche {

namespace cp = ControlliPratiche;

// Checks the case card's rules by comparing literal results with what ControlliPratiche returns. A
// time passes through two stages: FiltraTastoOra shapes the text key by key, then ControllaOra
// accepts, completes or refuses the whole, and the accepted form is what gets converted for
// storage. The state of an activity and the sums of a list of activities follow the same
// distinctions, so their two slots should be changed together. There are no fields, so no slot
// depends on another having run.
class TestControlliPratiche : public QObject
{
    Q_OBJECT

private slots:
    void controllaOra_data();
    void controllaOra();
    void filtraTastoOra_data();
    void filtraTastoOra();
    void statoAttivita_data();
    void statoAttivita();
    void totali();
    void oraArchivio_data();
    void oraArchivio();
    void telefono_data();
    void telefono();
    void dettagli();
    void domande();
};

// One or two digits are completed to a full hour, so 7 becomes 07.00, and 14. is accepted like 14.
// Otherwise the text must be exactly two digits, a dot and two digits, within 00.00 and 23.59.
void TestControlliPratiche::controllaOra_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QVariant>("atteso"); // null: refused

    QTest::newRow("una cifra") << "7" << QVariant(QStringLiteral("07.00"));
    QTest::newRow("due cifre") << "14" << QVariant(QStringLiteral("14.00"));
    QTest::newRow("due cifre e punto") << "14." << QVariant(QStringLiteral("14.00"));
    QTest::newRow("completa") << "09.30" << QVariant(QStringLiteral("09.30"));
    // An empty field is valid and stays empty, which is different from a refusal: here the
    // optional holds an empty string, there it holds nothing.
    QTest::newRow("vuota") << "" << QVariant(QString());
    QTest::newRow("mezzanotte") << "00.00" << QVariant(QStringLiteral("00.00"));
    QTest::newRow("ultimo minuto") << "23.59" << QVariant(QStringLiteral("23.59"));
    QTest::newRow("quattro caratteri") << "14.3" << QVariant();
    QTest::newRow("minuti oltre 59") << "14.60" << QVariant();
    QTest::newRow("ore oltre 23") << "24.00" << QVariant();
    // The key filter lets 93.30 be typed, since it checks shape and not range, so this check is
    // the one that must stop it.
    QTest::newRow("ore oltre 23 digitate") << "93.30" << QVariant();
    QTest::newRow("senza punto") << "1430" << QVariant();
    QTest::newRow("punto fuori posto") << "1.30" << QVariant();
    QTest::newRow("lettere incollate") << "ab" << QVariant();
    QTest::newRow("punto solo") << "." << QVariant();
    QTest::newRow("un'ora e punto") << "1." << QVariant();
    QTest::newRow("troppo lunga") << "12.345" << QVariant();
}

void TestControlliPratiche::controllaOra()
{
    QFETCH(QString, testo);
    QFETCH(QVariant, atteso);
    const std::optional<QString> esito = cp::ControllaOra(testo);
    // Comparing presence first means a wrong refusal fails here, and the optional is dereferenced
    // below just when it holds a value.
    QCOMPARE(esito.has_value(), !atteso.isNull());
    if (esito)
        QCOMPARE(*esito, atteso.toString());
}

// Each row is a run of keys and the text they must leave behind. The dot comes by itself after the
// second digit, so 0930 gives 09.30 without typing it.
void TestControlliPratiche::filtraTastoOra_data()
{
    QTest::addColumn<QString>("tasti"); // typed one after the other into an empty field
    QTest::addColumn<QString>("testo");

    QTest::newRow("9 3 3 0") << "9330"
                             << "93.30";
    QTest::newRow("0 9 3 0") << "0930"
                             << "09.30";
    QTest::newRow("lettere ignorate") << "1a4b3c0"
                                      << "14.30";
    // The dot typed after the 1 does not stay there: once the 4 arrives, the field reads 14. with
    // the dot in its proper place.
    QTest::newRow("punto a un carattere") << "1.4"
                                          << "14.";
    QTest::newRow("blank rifiutato") << " 7"
                                     << "7";
    QTest::newRow("punto in testa") << ".7"
                                    << "7";
}

void TestControlliPratiche::filtraTastoOra()
{
    QFETCH(QString, tasti);
    QFETCH(QString, testo);
    QString campo;
    for (QChar c : tasti) {
        // The filter returns both the text the field should hold and the key still to be added at
        // its end. A key of 0 means it was swallowed, so the loop adds nothing, but the returned
        // text must be taken over even then.
        const cp::EsitoTastoOra e = cp::FiltraTastoOra(campo, c.unicode());
        campo = e.testo;
        if (e.tasto != 0)
            campo += QChar(e.tasto);
    }
    QCOMPARE(campo, testo);

    // Control keys pass; Enter at one character leaves the text as it is.
    QCOMPARE(cp::FiltraTastoOra(QStringLiteral("1"), 13), (cp::EsitoTastoOra{QStringLiteral("1"), 13}));
    QCOMPARE(cp::FiltraTastoOra(QStringLiteral("1"), 8), (cp::EsitoTastoOra{QStringLiteral("1"), 8}));
    // A dot typed after two digits passes, but a second one is swallowed. The parentheses around
    // the braces stop the preprocessor from reading the inner comma as another QCOMPARE argument.
    QCOMPARE(cp::FiltraTastoOra(QStringLiteral("14"), '.'), (cp::EsitoTastoOra{QStringLiteral("14"), '.'}));
    QCOMPARE(cp::FiltraTastoOra(QStringLiteral("14."), '.'), (cp::EsitoTastoOra{QStringLiteral("14."), 0}));
}

// The rows fix which rule wins. A zero amount has no state, even with both ids set; otherwise an
// invoice id outranks a charge id, which outranks the box, and without any of them the activity is
// a pro-memoria, negative amounts included.
void TestControlliPratiche::statoAttivita_data()
{
    QTest::addColumn<Currency>("importo");
    QTest::addColumn<bool>("daAddebitare");
    QTest::addColumn<qint32>("idImporto");
    QTest::addColumn<qint32>("idFattura");
    QTest::addColumn<QString>("stato");

    const Currency cento = Currency::daUnita(100);
    QTest::newRow("importo zero") << Currency() << true << 5 << 9 << "";
    QTest::newRow("pro-memoria") << cento << false << 0 << 0 << "pro-memoria";
    QTest::newRow("negativo pro-memoria") << -cento << false << 0 << 0 << "pro-memoria";
    QTest::newRow("da addebitare") << cento << true << 0 << 0 << "da Addebitare";
    QTest::newRow("addebitato") << cento << true << 5 << 0 << "Addebitato";
    // The charge id decides even when the box is not ticked, so an activity already charged does
    // not fall back to pro-memoria.
    QTest::newRow("addebitato senza casella") << cento << false << 5 << 0 << "Addebitato";
    QTest::newRow("fatturato") << cento << true << 5 << 9 << "Fatturato";
}

void TestControlliPratiche::statoAttivita()
{
    QFETCH(Currency, importo);
    QFETCH(bool, daAddebitare);
    QFETCH(qint32, idImporto);
    QFETCH(qint32, idFattura);
    QFETCH(QString, stato);
    QCOMPARE(cp::StatoAttivita(importo, daAddebitare, idImporto, idFattura), stato);
}

void TestControlliPratiche::totali()
{
    // Amounts are given in cents and multiplied by 100 because the raw Currency value counts
    // ten-thousandths: 1050 becomes 105000, which is 10,50.
    const auto riga = [](qint64 centesimi, bool box, qint32 importo, qint32 fattura) {
        Attivita a;
        a.importo = Currency::daGrezzo(centesimi * 100);
        a.daAddebitare = box;
        a.idImportoDaFatturare = importo;
        a.idFatturaEmessa = fattura;
        return a;
    };
    // Each activity counts in one sum only. The 33,33 row has its box ticked but also a charge id,
    // so it stays out of the amount ready to charge; the 40,00 row has both ids and counts as
    // invoiced alone.
    const std::vector<Attivita> righe{riga(1050, false, 0, 0), riga(250, false, 0, 0),  riga(10000, true, 0, 0),
                                      riga(-2000, true, 0, 0), riga(3333, true, 7, 0),  riga(4000, false, 8, 3),
                                      riga(0, true, 0, 0),     riga(123456, true, 0, 0)};
    const TotaliAttivita t = cp::CalcolaTotali(righe);
    QCOMPARE(t.proMemoria.formatta(), QStringLiteral("13,00"));
    // 100,00 - 20,00 + 0,00 + 1.234,56 gives 1.314,56: a negative amount lowers the sum, and the
    // result carries a dot for thousands.
    QCOMPARE(t.prontoAddebito.formatta(), QStringLiteral("1.314,56"));
    QCOMPARE(t.addebitato.formatta(), QStringLiteral("33,33"));
    QCOMPARE(t.fatturato.formatta(), QStringLiteral("40,00"));
    // An empty list must give the same totals as a default-constructed object.
    QCOMPARE(cp::CalcolaTotali({}), TotaliAttivita());
}

// A time without a date is stored on 30 December 1899, day zero of OLE automation dates. An empty
// time becomes a null value rather than midnight, so the two stay distinct.
void TestControlliPratiche::oraArchivio_data()
{
    QTest::addColumn<QString>("ora");
    QTest::addColumn<QVariant>("archivio");

    QTest::newRow("mattina") << "09.30" << QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
    QTest::newRow("sera") << "23.59" << QVariant(QDateTime(QDate(1899, 12, 30), QTime(23, 59)));
    QTest::newRow("vuota") << "" << QVariant();
}

void TestControlliPratiche::oraArchivio()
{
    QFETCH(QString, ora);
    QFETCH(QVariant, archivio);
    QCOMPARE(cp::OraPerArchivio(ora), archivio);
    // The stored value must lead back to the same text, so a change to one conversion needs the
    // matching change in the other.
    QCOMPARE(cp::OraDaArchivio(archivio), ora);
}

// Digits are grouped in threes from the left, and the last group may be shorter. Nine digits end
// without a trailing blank.
void TestControlliPratiche::telefono_data()
{
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("dieci cifre") << "0612345678"
                                 << "061 234 567 8";
    QTest::newRow("dodici cifre") << "061234567890"
                                  << "061 234 567 890";
    QTest::newRow("nove cifre") << "061234567"
                                << "061 234 567";
    QTest::newRow("corto") << "0612"
                           << "061 2";
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestControlliPratiche::telefono()
{
    QFETCH(QString, telefono);
    QFETCH(QString, mostrato);
    QCOMPARE(cp::FormattaTelefono(telefono), mostrato);
}

// The comparison is exact, down to the blanks between tags. The fragment ends after the first
// table row with table, center and div still open, so the text that follows it has to close them.
void TestControlliPratiche::dettagli()
{
    const QString atteso = QStringLiteral(
        "<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">    <tr>      "
        "<td width=\"5%\" class=\"TestoTitolo\">      </td>      <td width=\"90%\" class=\"TestoNormale\">        "
        "<p align=\"Left\"><B>Oggetto:</B><BR>Stampante guasta</p>      </td>      <td width=\"5%\" "
        "class=\"TestoTitolo\">      </td>    </tr>");
    QCOMPARE(cp::HtmlDettagli(QStringLiteral("Stampante guasta")), atteso);
    // The subject is the user's text, never markup.
    QVERIFY(cp::HtmlDettagli(QStringLiteral("<b>A & B</b>")).contains(QStringLiteral("&lt;b&gt;A &amp; B&lt;/b&gt;")));
    // An empty subject leaves the line after the heading empty, but the surrounding markup stays
    // whole.
    QVERIFY(cp::HtmlDettagli(QString()).contains(QStringLiteral("<BR></p>")));
}

void TestControlliPratiche::domande()
{
    QCOMPARE(cp::DomandaEliminaAttivita(QStringLiteral("Sopralluogo"), QStringLiteral("06/03/24")),
             QStringLiteral("Confermi l'eliminazione dell'attività\r\nSopralluogo del 06/03/24?"));
    // Without a description, the blank that would follow it goes too, so the second line starts
    // directly with del.
    QCOMPARE(cp::DomandaEliminaAttivita(QString(), QStringLiteral("06/03/24")),
             QStringLiteral("Confermi l'eliminazione dell'attività\r\ndel 06/03/24?"));
    // The date is the last argument but appears before the client in the text; swapping the two
    // strings would still compile.
    QCOMPARE(cp::DomandaEliminaPratica(QStringLiteral("12"), QStringLiteral("Rossi Srl"), QStringLiteral("01/03/2024")),
             QStringLiteral("Confermi l'eliminazione della pratica\r\n12 del 01/03/2024 del cliente\r\nRossi Srl?"));
    QCOMPARE(cp::DomandaTrasferimento(2),
             QStringLiteral("La Pratica risulta chiusa, ma sono presenti 2 righe non ancora esportate.\r\n\r\n"
                            "Vuoi trasferire le righe nella scheda 'Addebiti da Fatturare' del Cliente?"));
    QCOMPARE(cp::MessaggioTrasferiti(2),
             QStringLiteral("Sono stati aggiunte 2 righe in Rubrica Clienti, nella scheda 'Addebiti da Fatturare'"));
    // The seconds are cut off, and hours and minutes are joined by a dot, as in the time fields.
    QCOMPARE(cp::TestoApertura(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 12))),
             QStringLiteral("05/03/2024 ore 14.30"));
    // The trailing blank belongs to the text, so trimming the list entry would fail here.
    QCOMPARE(cp::TestiPriorita().first(), QStringLiteral("Nessuna Priorità "));
}

PROVA_GUILESS_MAIN(TestControlliPratiche)
} // namespace tst_controllipratiche

#include "tst_controllipratiche.moc"
