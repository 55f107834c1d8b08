#include "database/ManutenzioneAzienda.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"

#include <QCoreApplication>

namespace mDittaInLinea {

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString ConnessioneTabelle = QStringLiteral("dbTabelle");

// The open connection of that name; a clear Errore when it is not open.
std::shared_ptr<tg::Connessione> connessione(const QString &nome)
{
    if (!tg::DatabaseAperto(nome))
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Il database %1 non è aperto.")
                         .arg(nome == ConnessioneTabelle ? QStringLiteral("delle tabelle (Tabelle.db)") : nome),
                     QStringLiteral("mDittaInLinea"));
    return tg::ConnessioneCondivisa(nome);
}

// The company code made from an exemption reference: its first character,
// its third and its last three ("N-2-101" gives "N2101").
QString codiceDaRiferimento(const QString &riferimento)
{
    // The result has at most five characters, the width of SigleIva.Codice. mid gives an empty
    // text past the end, so a short reference is no error: "N1" gives "N" + "" + "N1".
    return riferimento.left(1) + riferimento.mid(2, 1) + riferimento.right(3);
}

// The nature digit of a nature text ("N2.2" gives 2); 0 when the second
// character is not a digit.
int naturaDaTesto(const QString &natura)
{
    // at(1) needs a second character, so shorter texts, the empty one included, leave here.
    if (natura.size() < 2)
        return 0;
    const QChar c = natura.at(1);
    // Just one digit is read: "N6.9" gives 6, and the part after the dot survives in NuovaNatura
    // alone.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

} // namespace

void AggiornaSigleIva(const QString &cDatabase, bool lChiedi)
{
    // With lChiedi false the first test fails and no question appears. The default button is No,
    // so Enter changes nothing.
    if (lChiedi &&
        tqSistema::Messaggio(QStringLiteral("Saranno aggiunte Sigle Iva con riferimenti normativi non presenti.") +
                                 Acapo + QStringLiteral("Vuoi procedere?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             QStringLiteral("Sigla Iva")) == tqSistema::vbNo)
        return;

    int aggiunte = 0;
    try {
        // Both connections are fetched inside the try, so a closed database ends in the message
        // below instead of reaching the caller.
        const auto azienda = connessione(cDatabase);
        const auto tabelle = connessione(ConnessioneTabelle);
        // Covers the company database; the shared tables are just read.
        tg::Transazione transazione(azienda);

        tg::Recordset rsTab(tabelle, QStringLiteral("SELECT * FROM ASWSigleIva"), {}, tg::adOpenStatic,
                            tg::adLockReadOnly);
        for (; !rsTab.Eof(); rsTab.MoveNext()) {
            const QString riferimento = rsTab[QStringLiteral("AswCod")].Testo();
            QString codice = codiceDaRiferimento(riferimento);
            const QString natura = rsTab[QStringLiteral("AswNatura")].Testo();

            // Stored codes are padded, hence the trimmed, case-blind comparison. Two references
            // that shorten to the same code meet in one row, the later overwriting the earlier.
            tg::Recordset rsCrea(azienda,
                                 QStringLiteral("SELECT * FROM SigleIva WHERE trim(Codice) = ? COLLATE NOCASE"),
                                 {codice.trimmed()});
            if (rsCrea.Eof()) {
                rsCrea.AddNew();
                ++aggiunte;
            }
            // From here the assignments serve new and existing rows alike, so an existing code
            // also has its rate and SiglaContabilita reset.
            rsCrea[QStringLiteral("Codice")] = tqGestioneStringhe::AllineaCodice(codice, 5);
            // Cut to the 50 characters of the Descrizione field.
            rsCrea[QStringLiteral("Descrizione")] = rsTab[QStringLiteral("AswDescrizione")].Testo().left(50);
            rsCrea[QStringLiteral("Aliquota")] = Currency();
            rsCrea[QStringLiteral("SiglaContabilita")] = QString();
            rsCrea[QStringLiteral("Natura")] = naturaDaTesto(natura);
            rsCrea[QStringLiteral("AswTipoEsenzione")] = riferimento;
            rsCrea[QStringLiteral("EsenzioneBollo")] = rsTab[QStringLiteral("EsenteBollo")].Booleano();
            rsCrea[QStringLiteral("NuovaNatura")] = natura;
            // Keeps this row out of the second pass, which selects by NOT Nuovo.
            rsCrea[QStringLiteral("Nuovo")] = true;
            rsCrea.Update();
            // Lets waiting window events be handled during the loop, while the transaction is
            // still open.
            QCoreApplication::processEvents();
        }

        // The codes of before 2021: a zero-rate code carries its nature in
        // the new form, a code with a rate stays valid.
        tg::Recordset rsCrea2(azienda, QStringLiteral("SELECT * FROM SigleIva WHERE NOT Nuovo"));
        for (; !rsCrea2.Eof(); rsCrea2.MoveNext()) {
            const qint64 natura = rsCrea2[QStringLiteral("Natura")].Intero();
            const bool senzaAliquota = rsCrea2[QStringLiteral("Aliquota")].Importo().isZero();
            // Natura 4 at rate zero gives "N4"; Natura 4 with a rate of 22, or Natura 0, gives an
            // empty text.
            rsCrea2[QStringLiteral("NuovaNatura")] =
                natura > 0 && senzaAliquota ? QStringLiteral("N") + QString::number(natura) : QString();
            // Zero-rate codes stay unmarked, so the next run goes through them again.
            if (!senzaAliquota)
                rsCrea2[QStringLiteral("Nuovo")] = true;
            rsCrea2.Update();
            QCoreApplication::processEvents();
        }

        // Both passes are kept together; an exception before this point undoes them both.
        transazione.commit();
    } catch (const std::exception &e) {
        // The transaction has been rolled back: nothing of this run is kept.
        tqSistema::Messaggio(QStringLiteral("Aggiornamento delle Sigle Iva non riuscito:") + Acapo +
                                 CauseErrori::Eccezione(e) + Acapo +
                                 QStringLiteral("Nessuna Sigla Iva è stata modificata."),
                             tqSistema::vbCritical, QStringLiteral("Sigla Iva"));
        return;
    }

    // Comes after the commit, so that the window lists the final rows.
    if (lChiedi && ServiziAzienda::SigleIva().Aperta())
        ServiziAzienda::SigleIva().RileggeDatabase();

    QCoreApplication::processEvents();
    // Shown with lChiedi false as well. Overwritten rows are not counted, so a run that just
    // refreshed existing codes reports the list as complete.
    tqSistema::Messaggio(
        aggiunte > 0 ? QStringLiteral("Sono state aggiunte ") + QString::number(aggiunte) + QStringLiteral(" Sigle Iva")
                     : QStringLiteral("Elenco già completo.") + Acapo + QStringLiteral("Nessuna Sigla Iva aggiunta."),
        tqSistema::vbInformation, QStringLiteral("Sigla Iva"));
}

void AvvisoPraticheAperte()
{
    QString righe;
    {
        // The inner block destroys the recordset before the question appears, so no cursor stays
        // open while the user decides. The LEFT JOIN keeps cases whose customer is not found in
        // Rubrica.
        tg::Recordset rsPratiche(
            connessione(QStringLiteral("dbDolvenstra")),
            QStringLiteral("SELECT DataApertura, RagioneSociale, Oggetto, Priorita FROM Pratiche "
                           "LEFT JOIN Rubrica ON Pratiche.CodRubrica = Rubrica.Codice "
                           "WHERE DataChiusura IS NULL AND Priorita > 0 ORDER BY Priorita DESC, DataApertura"),
            {}, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rsPratiche.Eof(); rsPratiche.MoveNext()) {
            const int priorita = int(rsPratiche[QStringLiteral("Priorita")].Intero());
            // Priority 1 gives " *" and 3 gives " ***"; left stops at the end of the text, so a
            // higher value still shows three stars.
            righe += QStringLiteral(" ***").left(priorita + 1) + QLatin1Char(' ') +
                     rsPratiche[QStringLiteral("DataApertura")].Data().toString(QStringLiteral("dd/MM/yy")) +
                     QStringLiteral(" - ") + rsPratiche[QStringLiteral("RagioneSociale")].Testo() +
                     QStringLiteral(" - ") + rsPratiche[QStringLiteral("Oggetto")].Testo().left(80) +
                     QStringLiteral("...") + Acapo;
        }
    }
    if (righe.isEmpty())
        return;
    if (tqSistema::Messaggio(QStringLiteral("Le seguenti Pratiche Clienti sono ancora aperte:") + Acapo + Acapo +
                                 righe + Acapo + QStringLiteral("Vuoi consultarle?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             QStringLiteral("Attenzione!")) != tqSistema::vbYes)
        return;
    ServiziAzienda::Principale().ScaricaAbout();
    ServiziAzienda::Pratiche().MostraInterventiAssistenza(ServiziAzienda::Principale().Finestra());
}

void AggiornaPartiteProForma()
{
    // The first EXISTS is needed because NOT EXISTS alone is also true for a pro-forma without
    // charges. Charges with IDFatturaEmessa 12 and 15 close it; 12 and 0, or 12 and Null, leave it
    // open.
    connessione(QStringLiteral("dbDolvenstra"))
        ->Esegui(QStringLiteral("UPDATE FattureProForma SET PartitaChiusa = "
                                "(EXISTS (SELECT 1 FROM ImportiDaFatturare WHERE ImportiDaFatturare.IDFatturaProForma "
                                "= FattureProForma.ID) "
                                "AND NOT EXISTS (SELECT 1 FROM ImportiDaFatturare "
                                "WHERE ImportiDaFatturare.IDFatturaProForma = FattureProForma.ID "
                                "AND IFNULL(ImportiDaFatturare.IDFatturaEmessa, 0) = 0))"));
}

QString TogliApici(const QString &cTesto)
{
    QString senzaApici = cTesto;
    // Just the straight apostrophe goes: "L'Aquila" becomes "LAquila". The typographic one exists
    // in Windows-1252 and stays.
    senzaApici.remove(QLatin1Char('\''));
    return Codifiche::daWindows1252(Codifiche::aWindows1252(senzaApici));
}

} // namespace mDittaInLinea
