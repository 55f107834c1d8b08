// The texts of the invoices-by-e-mail run from values alone: title by
// numbering, heading, the questions, the account statement (golden, one row
// per corner) and the lines of the log.
#include "mail/TestiInvioFatture.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_testiinviofatture {

using namespace TestiInvioFatture;
using LetturaInvioFatture::DocumentoAperto;
using LetturaInvioFatture::EstrattoConto;

namespace {

// The text must be one that Currency::daTesto accepts, because the result is dereferenced without
// a check. The tables below write the decimals after a comma, as in "1234567,89".
Currency Euro(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// Builds one open document for the statement rows. The amount stays positive for a credit note
// too: segno carries the sign, 1 for "Fatt." and -1 for "Nota Cred.". Leaving incassato at "0"
// yields a line with no "(Incassato ...)" part.
DocumentoAperto Aperto(qint16 segno, qint64 numero, QDate data, const char *importo, const char *incassato = "0")
{
    return DocumentoAperto{segno, numero, data, Euro(importo), Euro(incassato)};
}

} // namespace

// Qt Test runs each private slot and pairs it by name with the slot ending in _data, which fills
// the rows first. Rename both of a pair together, and keep each column name equal to the variable
// that QFETCH declares.
class TestTestiInvioFatture : public QObject
{
    Q_OBJECT

private slots:
    // Numbering 6 takes the third title of the list passed below, so the number is not a plain
    // index into it. 7 and 17 fall back to the first title.
    void descrizione_data()
    {
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("prima numerazione") << 0 << "Fattura";
        QTest::newRow("seconda numerazione") << 1 << "Fattura B";
        QTest::newRow("integrazione") << 6 << "Fattura di Integrazione";
        QTest::newRow("sezionale 7") << 7 << "Fattura";
        QTest::newRow("sezionale 17") << 17 << "Fattura";
    }
    void descrizione()
    {
        QFETCH(int, sezionale);
        QFETCH(QString, attesa);
        // The order of the titles matters: first numbering, second numbering, supplementary
        // invoice.
        QCOMPARE(DescrizioneDocumento(sezionale, {QStringLiteral("Fattura"), QStringLiteral("Fattura B"),
                                                  QStringLiteral("Fattura di Integrazione")}),
                 attesa);
    }

    // Heading, subject and log name write the date with hyphens and two-digit day and month, so 5
    // March 2020 gives 05-03-2020. The statement rows further down use slashes instead.
    void intestazione()
    {
        QCOMPARE(Intestazione(QStringLiteral("Fattura"), QStringLiteral("Studio Alfa"), 12, QDate(2024, 3, 15)),
                 QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024"));
        QCOMPARE(Oggetto(QStringLiteral("Fattura Studio Alfa n. 5 del 05-03-2020")),
                 QStringLiteral("Invio Fattura Studio Alfa n. 5 del 05-03-2020"));
        QCOMPARE(NomeFileLog(QDate(2024, 3, 15)), QStringLiteral("Invio Email del 15-03-2024.txt"));
        QCOMPARE(NessunaFatturaAnno(2019), QStringLiteral("Non esistono fatture per l'anno 2019"));
    }

    // One invoice needs the singular in both verb and noun, so a count of 1 has a sentence of its
    // own and is not the plural with another number.
    void domande_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("una") << 1 << "Sarà inviata 1 fattura per e-mail.\r\nVuoi continuare?";
        QTest::newRow("tre") << 3 << "Saranno inviate 3 fatture per e-mail.\r\nVuoi continuare?";
    }
    void domande()
    {
        QFETCH(int, n);
        QFETCH(QString, attesa);
        QCOMPARE(DomandaAvvio(n), attesa);
    }

    // The certified mail warning depends on the address alone: "pec" followed by a dot triggers
    // it, while "pecexample" does not. When it appears it goes inside the parentheses, so the
    // closing one moves from after the address to after the warning.
    void domandaInvio_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("ordinaria") << "rossi@example.it"
                                   << "Invio E-Mail 2 di 3\r\nRossi Mario\r\n(rossi@example.it)\r\nConfermi l'invio?";
        QTest::newRow("posta certificata, minuscole")
            << "rossi@pec.example.it"
            << "Invio E-Mail 2 di 3\r\nRossi Mario\r\n(rossi@pec.example.it\r\nATTENZIONE!\r\n"
               "Si sta inviando ad un indirizzo di Posta Certificata.\r\n"
               "Verificare se il destinatario consente la ricezione.)\r\nConfermi l'invio?";
        QTest::newRow("pec senza punto dopo") << "rossi@pecexample.it"
                                              << "Invio E-Mail 2 di 3\r\nRossi Mario\r\n(rossi@pecexample.it)\r\n"
                                                 "Confermi l'invio?";
    }
    void domandaInvio()
    {
        QFETCH(QString, indirizzo);
        QFETCH(QString, attesa);
        // Position, total and name stay fixed, so the rows differ only through the address.
        QCOMPARE(DomandaInvio(2, 3, QStringLiteral("Rossi Mario"), indirizzo), attesa);
    }

    void estratto_data()
    {
        QTest::addColumn<EstrattoConto>("estratto");
        QTest::addColumn<int>("segno");
        QTest::addColumn<QString>("attesa");

        // Opening sentence shared by the two rows that owe 1220. It ends with its own line break,
        // so the rows append the next line directly.
        const QString debito1220 = QStringLiteral(
            "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 1.220,00\r\n");
        // A default EstrattoConto has a zero balance and no documents. With a zero balance the
        // sign of the document being sent decides the text: an invoice is declared paid, a credit
        // note gets no statement at all.
        QTest::newRow("saldo zero, fattura") << EstrattoConto{} << 1 << "La fattura risulta pagata. Grazie.\r\n";
        QTest::newRow("saldo zero, nota di credito") << EstrattoConto{} << -1 << "";
        QTest::newRow("debito, un documento")
            << EstrattoConto{Euro("1220"), {Aperto(1, 12, QDate(2024, 3, 15), "1220")}} << 1
            << debito1220 + "a fronte del seguente documento:\r\nFatt. n. 12 del 15/03/2024 di Euro 1.220,00\r\n";
        // A balance with an empty list still prints the heading, in the singular, with no document
        // line after it.
        QTest::newRow("debito senza documenti aperti")
            << EstrattoConto{Euro("1220"), {}} << 1 << debito1220 + "a fronte del seguente documento:\r\n";
        // The figures add up: 1220 less 100 collected less the credit note of 50 leaves 1070. Two
        // documents turn the heading plural, and the collected part shows only on the line that
        // has one.
        QTest::newRow("due documenti, incassato e nota di credito")
            << EstrattoConto{Euro("1070"),
                             {Aperto(1, 12, QDate(2024, 3, 15), "1220", "100"), Aperto(-1, 3, QDate(2024, 3, 5), "50")}}
            << 1
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 1.070,00\r\n"
               "a fronte dei seguenti documenti:\r\n"
               "Fatt. n. 12 del 15/03/2024 di Euro 1.220,00 (Incassato Euro 100,00)\r\n"
               "Nota Cred. n. 3 del 05/03/2024 di Euro 50,00\r\n";
        // A negative balance changes "debito" to "credito", yet the amount keeps its minus sign:
        // -50 is printed as "Euro -50,00".
        QTest::newRow("credito col segno")
            << EstrattoConto{Euro("-50"), {Aperto(-1, 3, QDate(2024, 3, 5), "50")}} << 1
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo credito di Euro -50,00\r\n"
               "a fronte del seguente documento:\r\nNota Cred. n. 3 del 05/03/2024 di Euro 50,00\r\n";
        // The balance is printed as passed and not worked out from the documents: 0,01 has been
        // collected, but the first line still says 1.234.567,89.
        QTest::newRow("centesimi e migliaia")
            << EstrattoConto{Euro("1234567,89"), {Aperto(1, 7, QDate(2023, 12, 31), "1234567,89", "0,01")}} << 1
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 1.234.567,89\r\n"
               "a fronte del seguente documento:\r\n"
               "Fatt. n. 7 del 31/12/2023 di Euro 1.234.567,89 (Incassato Euro 0,01)\r\n";
    }
    void estratto()
    {
        QFETCH(EstrattoConto, estratto);
        QFETCH(int, segno);
        QFETCH(QString, attesa);
        // The column is an int because the rows stream plain int literals; the cast brings the
        // value to the qint16 used for signs.
        QCOMPARE(Estratto(estratto, qint16(segno)), attesa);
    }

    // The blank line before the signature comes from two halves: the statement ends with \r\n and
    // the signature starts with one. Changing either end alone would alter the spacing of the
    // mail.
    void corpo()
    {
        const QString intestazione = QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024");
        QCOMPARE(Corpo(intestazione, QStringLiteral("Rossi Mario"),
                       QStringLiteral("La fattura risulta pagata. Grazie.\r\n"), Firma(QStringLiteral("Studio Alfa"))),
                 QStringLiteral("In allegato Fattura Studio Alfa n. 12 del 15-03-2024 intestata a Rossi Mario\r\n\r\n"
                                "La fattura risulta pagata. Grazie.\r\n\r\nStudio Alfa"));
        // No signature and an empty signature differ: the first adds nothing, the second still
        // adds its leading line break.
        QCOMPARE(Firma(std::nullopt), QString());
        QCOMPARE(Firma(QString()), QStringLiteral("\r\n"));
    }

    // The log lines are already built here, while the rows are being filled; righeLog only
    // compares them with the expected text.
    void righeLog_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("attesa");
        const QString i = QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024");
        QTest::newRow("inviata") << RigaInviata(i, QStringLiteral("Rossi Mario"))
                                 << "Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario";
        // Cancelled lines keep the name in a column of 30 characters: the 11 of "Rossi Mario" get
        // 19 spaces, then comes " - ANNULLATA".
        QTest::newRow("annullata, nome riempito")
            << RigaAnnullata(i, QStringLiteral("Rossi Mario"), false)
            << "Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario                    - ANNULLATA";
        // The longer name is cut at the same 30 characters, which end at the "d" of "del". The
        // true flag adds the certified mail suffix.
        QTest::newRow("annullata, nome tagliato, posta certificata")
            << RigaAnnullata(i, QStringLiteral("Società Cooperativa Agricola del Savio a r.l."), true)
            << "Fattura Studio Alfa n. 12 del 15-03-2024 - Società Cooperativa Agricola d - ANNULLATA-Posta "
               "Certificata";
        // Here, as in the sent and failed lines, the name is neither padded nor cut.
        QTest::newRow("senza indirizzo") << RigaSenzaIndirizzo(i, QStringLiteral("Rossi Mario"))
                                         << "Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario - "
                                            "** Indirizzo E-Mail destinatario non disponibile in Rubrica! **";
        // The line break inside the reason becomes one space, so that a failure takes a single
        // line of the log.
        QTest::newRow("non inviata, motivo su una riga")
            << RigaNonInviata(i, QStringLiteral("Rossi Mario"), QStringLiteral("Server\r\nassente"))
            << "Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario - NON INVIATA: Server assente";
    }
    void righeLog()
    {
        QFETCH(QString, riga);
        QFETCH(QString, attesa);
        QCOMPARE(riga, attesa);
    }
};

PROVA_MAIN(TestTestiInvioFatture)
} // namespace tst_testiinviofatture

#include "tst_testiinviofatture.moc"
