// The checks that can refuse an e-invoice: each alone on a record built here,
// their order on one record with many faults, a clean record.
#include "common/Currency.h"
#include "sdi/ControlliFE.h"
#include "support/RaccoltaProve.h"

#include <QTest>

namespace tst_controllife {

using namespace mFatturaElettronica;

namespace {

// The expected texts are compared whole with the message, so a bare line feed here in place of CR
// LF would make every row that expects a fault fail.
const QString Acapo = QStringLiteral("\r\n");
// The message groups what has to be put right under the screen where it is entered, and these are
// the headings: a fault of the company goes under Azienda, one of a line's VAT code under
// SigleIva.
const QString Azienda = QStringLiteral("Modifica -> Dati Generali Azienda");
const QString Sedi = QStringLiteral("Scheda Sedi in Modifica -> Rubrica");
const QString StabileOrg = QStringLiteral("Scheda Sedi (Stabile Organizzazione) in Modifica -> Rubrica");
const QString Rubrica = QStringLiteral("Modifica -> Rubrica");
const QString SigleIva = QStringLiteral("Modifica -> Sigle Iva");

// The heading, one entry per line, then a blank line. Of the two closing line ends the first ends
// the last entry and the second leaves the gap: "Inserire Cap" under Azienda gives the heading, CR
// LF, "Inserire Cap", CR LF, CR LF.
QString Sezione(const QString &intestazione, const QStringList &voci)
{
    return intestazione + Acapo + voci.join(Acapo) + Acapo + Acapo;
}

// A remark that stands without a heading. It closes with one line end and leaves no blank line, so
// whatever follows in the message starts right below it.
QString Riga(const QString &testo)
{
    return testo + Acapo;
}

// The code tables handed to the checks. The rows rely on what is absent as much as on what is
// listed: RF03, TC99, RT09, Z9 and Q9 are refused because they are not here, and adding one of
// them would make its row fail.
CodiciFE Codici()
{
    CodiciFE c;
    c.RegimeFiscale = {QStringLiteral("RF01"), QStringLiteral("RF04"), QStringLiteral("RF19")};
    c.TipoCassa = {QStringLiteral("TC01"), QStringLiteral("TC22")};
    c.CausalePagamento = {QStringLiteral("A"), QStringLiteral("ZO")};
    // This list does not govern TipoRitenuta: RT02 is not in it, and the row "causale ritenuta
    // valida" uses RT02 and expects no remark.
    c.TipoAltreRitenute = {QStringLiteral("RT03"), QStringLiteral("RT04")};
    // Being listed is not enough for a nature: ordineDelMessaggio expects N2 to be refused
    // although it stands here beside N2.2.
    c.Natura = {QStringLiteral("N2"), QStringLiteral("N2.2")};
    return c;
}

// A priced line of the given VAT code, rate (in units) and nature.
LineaFE Linea(const char *codice, qint64 aliquota, const char *natura)
{
    LineaFE l;
    // The number is fixed, so two lines built here share it. The row of the remark without a VAT
    // code expects "Riga n 1" because of it.
    l.NumeroLinea = 1;
    l.Descrizione = QStringLiteral("Consulenza");
    // One unit at 100 makes 100, so the amounts agree and the fault of a row lies in the code, the
    // rate or the nature.
    l.Quantita = Currency::daUnita(1);
    l.PrezzoUnitario = Currency::daUnita(100);
    l.PrezzoTotale = Currency::daUnita(100);
    l.CodSiglaIva = QString::fromLatin1(codice);
    l.AliquotaIva = Currency::daUnita(aliquota);
    l.Natura = QString::fromLatin1(natura);
    return l;
}

// The amounts agree with each other, 4 percent of 1000 being 40, so that the type passed in is the
// only thing that varies.
CassaPrevidenziale Cassa(const char *tipo)
{
    CassaPrevidenziale c;
    c.CassaTipo = QString::fromLatin1(tipo);
    c.CassaAliquota = Currency::daUnita(4);
    c.CassaImporto = Currency::daUnita(40);
    c.CassaImponibile = Currency::daUnita(1000);
    c.CassaAliquotaIva = Currency::daUnita(22);
    return c;
}

// Nothing wrong: a company, a company customer reached by its recipient code.
RecordFattura Pulito()
{
    // The other records start from this one and spoil or change a few data, so a fault slipped in
    // here would surface in rows all over the table.
    RecordFattura r;
    r.FormatoVersione12 = true;
    r.FormatoTrasmissione = QStringLiteral("FPR12");
    r.IdPaeseCedente = QStringLiteral("IT");
    // VAT number and tax code are the same eleven digits. The natural-person rows put a
    // 16-character tax code in place of the second and drop the company name.
    r.IdCodiceCedente = QStringLiteral("01234567890");
    r.CodiceFiscaleCedente = QStringLiteral("01234567890");
    r.DenominazioneCedente = QStringLiteral("Studio Rossi");
    r.RegimeFiscaleCedente = QStringLiteral("RF01");
    r.IndirizzoCedente = QStringLiteral("Via Roma 1");
    r.CAPCedente = QStringLiteral("20100");
    r.ComuneCedente = QStringLiteral("Milano");
    r.ProvinciaCedente = QStringLiteral("MI");
    r.NazioneCedente = QStringLiteral("IT");
    // Mode 3 goes with the recipient code below: clearing the code and leaving the mode brings
    // "Inserire Codice Destinatario".
    r.FEModalita = 3;
    r.CodiceDestinatario = QStringLiteral("ABC1234");
    r.IdPaeseCessionario = QStringLiteral("IT");
    r.IdCodiceCessionario = QStringLiteral("01987654321");
    r.CodiceFiscaleCessionario = QStringLiteral("01987654321");
    r.DenominazioneCessionario = QStringLiteral("Bianchi S.r.l.");
    r.IndirizzoCessionario = QStringLiteral("Piazza Duomo 1");
    r.CAPCessionario = QStringLiteral("50122");
    r.ComuneCessionario = QStringLiteral("Firenze");
    r.ProvinciaCessionario = QStringLiteral("FI");
    r.NazioneCessionario = QStringLiteral("IT");
    // A line at 22 percent carries no nature; at rate 0 the lack of one would be a fault, as the
    // row for E15 shows.
    r.Linee.Righe = {Linea("22", 22, "")};
    return r;
}

// A private customer (tax code, no VAT number) with its person.
RecordFattura Privato()
{
    RecordFattura r = Pulito();
    // Country and number both go, which leaves the 16-character tax code as the only identity.
    // With no company name either, the checks want name and surname together.
    r.IdPaeseCessionario.clear();
    r.IdCodiceCessionario.clear();
    r.CodiceFiscaleCessionario = QStringLiteral("VRDLGU80B02H501Y");
    r.DenominazioneCessionario.clear();
    r.NomeCessionario = QStringLiteral("Luigi");
    r.CognomeCessionario = QStringLiteral("Verdi");
    return r;
}

// A foreign customer (the gathering gave it "XXXXXXX" and the eleven zeros).
RecordFattura Estero()
{
    RecordFattura r = Pulito();
    r.IdPaeseCessionario = QStringLiteral("DE");
    r.IdCodiceCessionario = QStringLiteral("00000000000");
    r.CodiceFiscaleCessionario.clear();
    // The mode stays at 3, taken over from Pulito(), so this record also serves as the foreign
    // case of the recipient code rows.
    r.CodiceDestinatario = QStringLiteral("XXXXXXX");
    r.ProvinciaCessionario = QStringLiteral("EE");
    r.NazioneCessionario = QStringLiteral("DE");
    return r;
}

} // namespace

// The class is declared in a .cpp file, so its moc output has to be included at the end. The
// function controllo runs once for each row of its table, ordineDelMessaggio once on a record it
// builds itself.
class TestControlliFE : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with controllo through the _data suffix, so the two have to be renamed
    // together.
    void controllo_data();
    void controllo();
    void ordineDelMessaggio();
};

void TestControlliFE::controllo_data()
{
    // Column names and types must match the QFETCH lines in controllo. An empty "atteso" means
    // that nothing is to be reported.
    QTest::addColumn<RecordFattura>("record");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("nessuna anomalia") << Pulito() << QString();

    // ---- The company ----
    {
        RecordFattura r = Pulito();
        // A 16-character tax code and no company name make the company a natural person, who needs
        // a name beside the surname.
        r.CodiceFiscaleCedente = QStringLiteral("RSSMRA70A01F205X");
        r.DenominazioneCedente.clear();
        r.CognomeCedente = QStringLiteral("Rossi");
        QTest::newRow("persona fisica senza nome") << r << Sezione(Azienda, {QStringLiteral("Inserire Nome")});
        // The row above holds its own copy of the record, so r can be mended here and used again:
        // the name is all that differs between the two rows.
        r.NomeCedente = QStringLiteral("Mario");
        QTest::newRow("persona fisica con nome") << r << QString();
    }
    {
        RecordFattura r = Pulito();
        r.IndirizzoCedente.clear();
        QTest::newRow("azienda senza indirizzo") << r << Sezione(Azienda, {QStringLiteral("Inserire Indirizzo")});
    }
    {
        RecordFattura r = Pulito();
        // A postcode of the wrong length is told as a missing one: the order test clears it and
        // expects the same words.
        r.CAPCedente = QStringLiteral("2010");
        QTest::newRow("azienda cap di 4") << r << Sezione(Azienda, {QStringLiteral("Inserire Cap")});
    }
    {
        RecordFattura r = Pulito();
        r.ComuneCedente.clear();
        QTest::newRow("azienda senza comune") << r << Sezione(Azienda, {QStringLiteral("Inserire Comune")});
    }
    {
        RecordFattura r = Pulito();
        r.ProvinciaCedente = QStringLiteral("M");
        QTest::newRow("azienda provincia di 1") << r << Sezione(Azienda, {QStringLiteral("Inserire Provincia")});
    }
    {
        RecordFattura r = Pulito();
        r.NazioneCedente.clear();
        QTest::newRow("azienda senza nazione") << r << Sezione(Azienda, {QStringLiteral("Inserire Nazione")});
    }
    {
        RecordFattura r = Pulito();
        // The country stays "IT", so a country alone must not pass for a VAT number.
        r.IdCodiceCedente.clear();
        QTest::newRow("azienda senza partita iva") << r << Sezione(Azienda, {QStringLiteral("Inserire Partita Iva")});
    }
    {
        RecordFattura r = Pulito();
        r.CodiceFiscaleCedente.clear();
        QTest::newRow("azienda senza codice fiscale")
            << r << Sezione(Azienda, {QStringLiteral("Inserire Codice Fiscale")});
    }
    {
        RecordFattura r = Pulito();
        // Three ways of being wrong share one text. RF03 is simply not in Codici(), while "rf01"
        // is there in capitals only, so the lookup has to tell upper from lower case.
        r.RegimeFiscaleCedente.clear();
        QTest::newRow("regime vuoto") << r << Sezione(Azienda, {QStringLiteral("Inserire Regime Fiscale")});
        r.RegimeFiscaleCedente = QStringLiteral("RF03");
        QTest::newRow("regime non in tabella") << r << Sezione(Azienda, {QStringLiteral("Inserire Regime Fiscale")});
        r.RegimeFiscaleCedente = QStringLiteral("rf01");
        QTest::newRow("regime in minuscolo") << r << Sezione(Azienda, {QStringLiteral("Inserire Regime Fiscale")});
    }

    // ---- The codes of funds and withholdings, where they are typed ----
    {
        RecordFattura r = Pulito();
        // The valid fund comes first, so the check has to go on past it to reach TC99, and the
        // message names just the faulty one.
        r.Casse = {Cassa("TC22"), Cassa("TC99")};
        QTest::newRow("tipo cassa non valido") << r << Sezione(Azienda, {QStringLiteral("Tipo Cassa TC99 non valido")});
        r.Casse = {Cassa("TC01"), Cassa("TC22")};
        QTest::newRow("due casse valide") << r << QString();
    }
    {
        RecordFattura r = Pulito();
        r.TipoRitenuta = QStringLiteral("RT02");
        // A reason that is filled but unknown is quoted in the message, an empty one is asked for,
        // hence two texts for one datum.
        r.CausalePagamentoRitenuta = QStringLiteral("Z9");
        QTest::newRow("causale ritenuta non valida")
            << r << Sezione(Azienda, {QStringLiteral("Causale Pagamento Ritenuta Z9 non valida")});
        r.CausalePagamentoRitenuta.clear();
        QTest::newRow("causale ritenuta vuota")
            << r << Sezione(Azienda, {QStringLiteral("Inserire Causale Pagamento Ritenuta")});
        r.CausalePagamentoRitenuta = QStringLiteral("ZO");
        QTest::newRow("causale ritenuta valida") << r << QString();
        // A withholding that is not written is not checked.
        r.TipoRitenuta.clear();
        r.CausalePagamentoRitenuta = QStringLiteral("Z9");
        QTest::newRow("senza ritenuta") << r << QString();
    }
    {
        RecordFattura r = Pulito();
        // Type and reason are judged apart. The first row pairs an unknown type with the valid
        // reason A, the next two the valid type RT03 with a bad reason, so each gives a single
        // entry.
        r.TipoAltraRitenuta = QStringLiteral("RT09");
        r.CausalePagamentoAltraRitenuta = QStringLiteral("A");
        QTest::newRow("tipo altra ritenuta non valido")
            << r << Sezione(Azienda, {QStringLiteral("Tipo Altra Ritenuta RT09 non valido")});
        r.TipoAltraRitenuta = QStringLiteral("RT03");
        r.CausalePagamentoAltraRitenuta = QStringLiteral("Q9");
        QTest::newRow("causale altra ritenuta non valida")
            << r << Sezione(Azienda, {QStringLiteral("Causale Pagamento Altra Ritenuta Q9 non valida")});
        r.CausalePagamentoAltraRitenuta.clear();
        QTest::newRow("causale altra ritenuta vuota")
            << r << Sezione(Azienda, {QStringLiteral("Inserire Causale Pagamento Altra Ritenuta")});
    }

    // ---- The customer's persons, VAT number, seats ----
    {
        RecordFattura r = Privato();
        // A missing name and a missing surname give the same sentence, which asks for both and for
        // the tax code.
        r.NomeCessionario.clear();
        QTest::newRow("privato senza nome")
            << r
            << Riga(QStringLiteral("Scheda Responsabili in Modifica -> Rubrica: Inserire Codice Fiscale, "
                                   "Cognome e Nome"));
        r = Privato();
        r.CognomeCessionario.clear();
        QTest::newRow("privato senza cognome")
            << r
            << Riga(QStringLiteral("Scheda Responsabili in Modifica -> Rubrica: Inserire Codice Fiscale, "
                                   "Cognome e Nome"));
        QTest::newRow("privato completo") << Privato() << QString();
    }
    {
        RecordFattura r = Pulito();
        // An Italian VAT number that begins with 8 or 9 is taken for a tax code, and the message
        // quotes it.
        r.IdCodiceCessionario = QStringLiteral("91234567890");
        QTest::newRow("partita iva che inizia per 9")
            << r << Riga(QStringLiteral("Partita Iva Errata: il valore 91234567890 è un Codice Fiscale"));
        r.IdCodiceCessionario = QStringLiteral("80012345678");
        QTest::newRow("partita iva che inizia per 8")
            << r << Riga(QStringLiteral("Partita Iva Errata: il valore 80012345678 è un Codice Fiscale"));
        // The number is that of the row above and the seat is still in "IT", so the rule has to
        // look at the country of the VAT number.
        r.IdPaeseCessionario = QStringLiteral("FR");
        QTest::newRow("partita iva estera che inizia per 8") << r << QString();
    }
    {
        RecordFattura r = Pulito();
        // The five entries come under one heading in the order address, postcode, town, province,
        // country. The province is asked for even though the country is empty.
        r.IndirizzoCessionario.clear();
        r.CAPCessionario.clear();
        r.ComuneCessionario.clear();
        r.ProvinciaCessionario.clear();
        r.NazioneCessionario.clear();
        QTest::newRow("cliente senza sede")
            << r
            << Sezione(Sedi, {QStringLiteral("Inserire Indirizzo"), QStringLiteral("Inserire Cap"),
                              QStringLiteral("Inserire Comune"), QStringLiteral("Inserire Provincia"),
                              QStringLiteral("Inserire Nazione")});
        r = Pulito();
        // A country code that is too short has a text of its own, unlike an empty one, which is
        // asked for.
        r.NazioneCessionario = QStringLiteral("I");
        QTest::newRow("nazione di 1 carattere") << r << Sezione(Sedi, {QStringLiteral("Codice Nazione errato")});
    }
    {
        RecordFattura r = Pulito();
        r.IndirizzoStabileOrganizzazione = QStringLiteral("Via Po 3");
        r.CAPStabileOrganizzazione = QStringLiteral("1012");
        r.ComuneStabileOrganizzazione = QStringLiteral("Torino");
        r.ProvinciaStabileOrganizzazione = QStringLiteral("TO");
        r.NazioneStabileOrganizzazione = QStringLiteral("IT");
        QTest::newRow("stabile organizzazione cap di 4") << r << Sezione(StabileOrg, {QStringLiteral("Inserire Cap")});
        r = Pulito();
        // One filled field is enough to make the whole establishment due, and the other four are
        // asked for. With all five empty, as in Pulito(), nothing is said.
        r.NazioneStabileOrganizzazione = QStringLiteral("IT");
        QTest::newRow("stabile organizzazione solo nazione")
            << r
            << Sezione(StabileOrg, {QStringLiteral("Inserire Indirizzo"), QStringLiteral("Inserire Cap"),
                                    QStringLiteral("Inserire Comune"), QStringLiteral("Inserire Provincia")});
    }
    {
        RecordFattura r = Pulito();
        // The check goes by this flag: the line in the record keeps its quantity of 1.
        r.lQuantitaNegativa = true;
        QTest::newRow("quantità negativa") << r
                                           << Riga(QStringLiteral("Non è possibile inserire righe con Quantità "
                                                                  "negative"));
    }

    {
        // A remark without a VAT code in a document without priced lines:
        // named by its number, not as an empty VAT code.
        RecordFattura r = Pulito();
        // Rate 0 with no nature is what gets E15 refused further down. With the two flags set
        // below, the expected text asks for the VAT code and says nothing of a nature.
        LineaFE nota = Linea("", 0, "");
        nota.lDescrittiva = true;
        nota.lSenzaSigla = true;
        nota.Quantita = nota.PrezzoUnitario = nota.PrezzoTotale = Currency();
        r.Linee.Righe = {nota};
        QTest::newRow("nota senza sigla iva") << r << Riga(QStringLiteral("Riga n 1: inserire la Sigla Iva"));
    }

    // ---- The VAT codes, in a section of their own ----
    {
        RecordFattura r = Pulito();
        // The sound line at 22 stays in front, so the message has to pick out the faulty code and
        // name it.
        r.Linee.Righe.push_back(Linea("E15", 0, ""));
        QTest::newRow("riga a 0% senza natura")
            << r << Sezione(SigleIva, {QStringLiteral("Sigla Iva E15: inserire la Natura (aliquota 0%)")});
    }

    // ---- The customer's identity and way of receiving ----
    {
        RecordFattura r = Pulito();
        // Either identity would do, since Privato() passes with the tax code alone; all of it has
        // to go to raise this fault.
        r.IdPaeseCessionario.clear();
        r.IdCodiceCessionario.clear();
        r.CodiceFiscaleCessionario.clear();
        QTest::newRow("italiano senza partita iva né codice fiscale")
            << r << Sezione(Rubrica, {QStringLiteral("Inserire Partita Iva o Codice Fiscale")});
        QTest::newRow("estero senza partita iva") << Estero() << QString();
    }
    {
        RecordFattura r = Pulito();
        r.CodiceDestinatario.clear();
        QTest::newRow("modalità 3 senza codice")
            << r << Sezione(Rubrica, {QStringLiteral("Inserire Codice Destinatario")});
        // The recipient code is still empty: turning this off is what lifts the demand.
        r.FormatoVersione12 = false;
        QTest::newRow("modalità 3 prima del 2017") << r << QString();
        QTest::newRow("modalità 3 estero") << Estero() << QString();
    }
    {
        RecordFattura r = Pulito();
        // Mode 4 asks for the certified mail address, and the zeros as recipient code are no
        // fault. A foreign customer, below, is not asked for the address.
        r.FEModalita = 4;
        r.CodiceDestinatario = QStringLiteral("0000000");
        QTest::newRow("modalità 4 senza PEC") << r << Sezione(Rubrica, {QStringLiteral("Inserire indirizzo PEC")});
        r.PECDestinatario = QStringLiteral("fatture@pec.bianchi.it");
        QTest::newRow("modalità 4 con PEC") << r << QString();
        r = Estero();
        r.FEModalita = 4;
        QTest::newRow("modalità 4 estero senza PEC") << r << QString();
    }
    {
        RecordFattura r = Pulito();
        r.FEModalita = 2;
        r.FormatoTrasmissione = QStringLiteral("FPA12");
        // Five characters and none at all give the same text; the six of "UFE123" pass.
        r.CodiceDestinatario = QStringLiteral("UFE12");
        QTest::newRow("PA con codice di 5")
            << r << Sezione(Rubrica, {QStringLiteral("Inserire Codice Ufficio PA (6 caratteri)")});
        r.CodiceDestinatario.clear();
        QTest::newRow("PA senza codice") << r
                                         << Sezione(Rubrica,
                                                    {QStringLiteral("Inserire Codice Ufficio PA (6 caratteri)")});
        r.CodiceDestinatario = QStringLiteral("UFE123");
        QTest::newRow("PA con codice di 6") << r << QString();
    }
    {
        RecordFattura r = Pulito();
        r.FEModalita = 0;
        r.CodiceDestinatario = QStringLiteral("0000000");
        QTest::newRow("modalità 0") << r << QString();
        // Modes 0, 2, 3 and 4 have rows that pass. 1 lies between them, so an upper limit alone
        // would not do; 5 is the first beyond them and 255 the largest a quint8 holds.
        for (int m : {1, 5, 255}) {
            r.FEModalita = quint8(m);
            r.FormatoTrasmissione = QStringLiteral("SDI11");
            r.CodiceDestinatario.clear();
            QTest::addRow("modalità %d", m)
                << r << Sezione(Rubrica, {QStringLiteral("Scegliere la modalità di invio Fattura Elettronica")});
        }
    }
    {
        // Self-invoices go to the company itself: the supplier's way of
        // receiving is not asked for, its VAT number is.
        RecordFattura r = Pulito();
        r.Autofattura = true;
        r.CodiceDestinatario = QStringLiteral("0000000");
        // Mode 1 is refused in the loop above, and mode 2 with a code that is not six characters
        // long is refused too; for a self-invoice neither counts.
        r.FEModalita = 1;
        QTest::newRow("autofattura, fornitore senza modalità") << r << QString();
        r.FEModalita = 2;
        QTest::newRow("autofattura, fornitore PA") << r << QString();
        // The tax code is still filled, yet the text asks for the VAT number alone: on a
        // self-invoice the one does not make up for the other.
        r.IdCodiceCessionario.clear();
        r.IdPaeseCessionario = QStringLiteral("SM");
        QTest::newRow("autofattura, fornitore senza partita iva")
            << r << Sezione(Rubrica, {QStringLiteral("Inserire Partita Iva")});
    }
}

void TestControlliFE::controllo()
{
    QFETCH(RecordFattura, record);
    QFETCH(QString, atteso);
    // The whole text has to match, so a remark too many fails the row just as a missing one does.
    // QString treats null and empty as equal, so the rows with QString() accept any empty result.
    QCOMPARE(ControllaFatturaElettronica(record, Codici()), atteso);
}

void TestControlliFE::ordineDelMessaggio()
{
    RecordFattura r = Pulito();
    r.CAPCedente.clear();
    r.RegimeFiscaleCedente = QStringLiteral("RF99");
    r.IdCodiceCedente.clear();
    r.Casse = {Cassa("TC99")};
    r.TipoAltraRitenuta = QStringLiteral("RT09");
    r.CausalePagamentoAltraRitenuta = QStringLiteral("A");
    // With no VAT number, no company name and a 16-character tax code, the customer is a private
    // person who lacks name and surname. The tax code also keeps the Rubrica section from asking
    // for an identity.
    r.IdCodiceCessionario.clear();
    r.DenominazioneCessionario.clear();
    r.CodiceFiscaleCessionario = QStringLiteral("VRDLGU80B02H501Y");
    r.ComuneCessionario.clear();
    r.IndirizzoStabileOrganizzazione = QStringLiteral("Via Po 3");
    r.lQuantitaNegativa = true;
    r.CodiceDestinatario.clear();
    // The N2 line has rate 0 and does carry a nature, so it is refused for the nature itself and
    // not for the lack of one.
    r.Linee.Righe = {Linea("N2", 0, "N2"), Linea("22", 22, "")};

    // The order is company, person, seat, establishment, negative quantities, way of receiving,
    // VAT codes. After the two single remarks the next heading follows without a blank line.
    // Moving a check to another place in the message means changing this text.
    const QString atteso =
        Sezione(Azienda, {QStringLiteral("Inserire Cap"), QStringLiteral("Inserire Partita Iva"),
                          QStringLiteral("Inserire Regime Fiscale"), QStringLiteral("Tipo Cassa TC99 non valido"),
                          QStringLiteral("Tipo Altra Ritenuta RT09 non valido")}) +
        Riga(QStringLiteral("Scheda Responsabili in Modifica -> Rubrica: Inserire Codice Fiscale, Cognome e Nome")) +
        Sezione(Sedi, {QStringLiteral("Inserire Comune")}) +
        Sezione(StabileOrg, {QStringLiteral("Inserire Cap"), QStringLiteral("Inserire Comune"),
                             QStringLiteral("Inserire Provincia"), QStringLiteral("Inserire Nazione")}) +
        Riga(QStringLiteral("Non è possibile inserire righe con Quantità negative")) +
        Sezione(Rubrica, {QStringLiteral("Inserire Codice Destinatario")}) +
        Sezione(SigleIva, {QStringLiteral("Sigla Iva N2: Natura N2 non valida")});
    QCOMPARE(ControllaFatturaElettronica(r, Codici()), atteso);
}

PROVA_GUILESS_MAIN(TestControlliFE)
} // namespace tst_controllife

#include "tst_controllife.moc"
