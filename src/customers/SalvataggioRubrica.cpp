#include "customers/SalvataggioRubrica.h"

#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/RigheFiglie.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "customers/GriglieRubrica.h"
#include "customers/ScritturaAbbonamenti.h"
#include "customers/ScritturaAddebiti.h"

#include <QDir>
#include <QFileInfo>

namespace tg = tqGestioneTabelle;

const QString SalvataggioRubrica::QueryCodiceEsistente = QStringLiteral("SELECT ID FROM Rubrica WHERE Codice=@VALORE");
const QString SalvataggioRubrica::MessaggioCodiceEsistente =
    QStringLiteral("Il codice %1 è già assegnato a un altro cliente: potrebbe essere stato registrato da un altro "
                   "utente.");
const QString SalvataggioRubrica::MessaggioClienteEliminato =
    QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da un altro utente.");

const QString SalvataggioRubrica::MessaggioAddebitoNonAperto =
    QStringLiteral("L'addebito \"%1\" non è più da fatturare: potrebbe essere stato fatturato o eliminato da un "
                   "altro utente. Riaprire il cliente e ripetere l'operazione.");
const QString SalvataggioRubrica::MessaggioAddebitoModificato =
    ScritturaAddebiti::MessaggioModificatoDaAltri(QStringLiteral("%1"), QStringLiteral("il cliente"));
const QString SalvataggioRubrica::MessaggioPrestazioneNonEliminata =
    QStringLiteral("La prestazione periodica %1 non può essere eliminata.");
const QString SalvataggioRubrica::MessaggioAddebitoNonEliminato =
    QStringLiteral("L'addebito \"%1\" non può essere eliminato.");

namespace {

const QString Origine = QStringLiteral("SalvataggioRubrica");

const QString MessaggioAllegato = QStringLiteral("Impossibile copiare l'allegato \"%1\": %2");

QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QString codiceIva(const QString &codice)
{
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, 5);
}

// A recordset of the save: rows read and written back by key.
std::unique_ptr<tg::Recordset> apri(const std::shared_ptr<tg::Connessione> &c, const QString &sql,
                                    const QVariantList &valori)
{
    return std::make_unique<tg::Recordset>(c, sql, valori, tg::adOpenDynamic, tg::adLockOptimistic);
}

// The files a save copied into an attachments folder: removed again, with the
// folder when the save made it, unless the save was confirmed.
class FileCopiati
{
public:
    ~FileCopiati()
    {
        if (m_confermati)
            return;
        for (auto it = m_file.crbegin(); it != m_file.crend(); ++it)
            QFile::remove(*it);
        if (!m_cartella.isEmpty())
            QDir().rmdir(m_cartella);
    }
    void cartellaCreata(const QString &cartella) { m_cartella = cartella; }
    void copiato(const QString &file) { m_file.push_back(file); }
    void conferma() { m_confermati = true; }

private:
    std::vector<QString> m_file;
    QString m_cartella;
    bool m_confermati = false;
};

// The steps of the save, in their order, inside its transaction.

// The customer's own row: its ID and code into esito.
void RigaCliente(const std::shared_ptr<tg::Connessione> &db, const ClienteDaSalvare &c, EsitoSalvataggioRubrica &esito)
{
    // The customer's own row.
    auto rubrica = apri(db, QStringLiteral("SELECT * FROM Rubrica WHERE ID = ?"), {c.id});
    tg::Recordset &rs = *rubrica;
    if (c.id != 0 && rs.Eof())
        throw Errore(tg::ErroriDati::RigaNonTrovata, SalvataggioRubrica::MessaggioClienteEliminato, Origine);
    // The code typed, or offered, is not reserved: another PC may have stored
    // it since the card checked it. Checked again under the save's write
    // lock, it is refused, never moved to another code behind the user.
    if (c.id == 0 && !db->Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {c.codice}).isNull())
        throw Errore(CodiciErrore::CodiceDuplicato, SalvataggioRubrica::MessaggioCodiceEsistente.arg(c.codice),
                     Origine);
    if (c.id == 0)
        rs.AddNew();
    rs[QStringLiteral("TitoloCortesia")] = c.titoloCortesia;
    rs[QStringLiteral("RagioneSociale")] = c.ragioneSociale;
    rs[QStringLiteral("ChiaveRicerca")] = SalvataggioRubrica::ChiaveRicerca(c.ragioneSociale);
    rs[QStringLiteral("CodiceFiscale")] = c.codiceFiscale;
    rs[QStringLiteral("PartitaIva")] = c.partitaIva;
    rs[QStringLiteral("Email")] = c.email;
    rs[QStringLiteral("StatoEstero")] = c.statoEstero;
    rs[QStringLiteral("IPA")] = c.ipa;
    rs[QStringLiteral("FEDestinatario")] = c.feDestinatario;
    rs[QStringLiteral("FEPec")] = c.fePec;
    rs[QStringLiteral("FERiferimentoAmministrazione")] = c.feRiferimentoAmministrazione;
    if (c.feModalita)
        rs[QStringLiteral("FEModalita")] = *c.feModalita;
    rs[QStringLiteral("EscludiComunicazione")] = c.escludiComunicazione;
    rs[QStringLiteral("ClientePrivato")] = c.clientePrivato;
    rs[QStringLiteral("InserisciNote")] = c.inserisciNote;
    // Not yet passed to the accounting program, whatever changed.
    rs[QStringLiteral("Esportato")] = false;
    const bool pa = c.pubblicaAmministrazione;
    rs[QStringLiteral("CodSiglaIvaEsenzione")] = pa ? QString() : codiceIva(c.siglaIvaEsenzione);
    rs[QStringLiteral("DescrizioneEsenzione")] = pa ? QString() : c.descrizioneEsenzione;
    rs[QStringLiteral("AnnoEsenzione")] = pa ? QString() : c.annoEsenzione;
    rs[QStringLiteral("ProtocolloEsenzione")] = pa ? QString() : c.protocolloEsenzione;
    rs[QStringLiteral("ProgressivoEsenzione")] = pa ? QString() : c.progressivoEsenzione;
    rs[QStringLiteral("DataEsenzione")] = pa ? QVariant() : data(c.dataEsenzione);
    rs[QStringLiteral("TipoRitAcconto")] = c.tipoRitAcconto;
    rs[QStringLiteral("AlqRitAcconto")] = c.alqRitAcconto;
    qint64 codice = c.codice;
    if (c.id == 0) {
        rs[QStringLiteral("Codice")] = codice;
        rs.Update();
    } else {
        rs.Update();
        codice = rs[QStringLiteral("Codice")].Intero();
    }
    esito.id = qint32(rs[QStringLiteral("ID")].Intero());
    esito.codice = codice;
}

void NoteESospensione(const std::shared_ptr<tg::Connessione> &db, const ClienteDaSalvare &c, qint32 id)
{
    // Annotation and suspension: what the card shows replaces what is stored.
    RigheFiglie::EliminaTutte(*db, {.tabella = QStringLiteral("RubricaNote"), .padre = QStringLiteral("IDRubrica")},
                              id);
    RigheFiglie::EliminaTutte(*db, {.tabella = QStringLiteral("RubricaVarie"), .padre = QStringLiteral("IDRubrica")},
                              id);
    if (!c.annotazioni.isEmpty()) {
        auto note = apri(db, QStringLiteral("SELECT * FROM RubricaNote WHERE IDRubrica = ?"), {id});
        note->AddNew();
        (*note)[QStringLiteral("IDRubrica")] = id;
        (*note)[QStringLiteral("Note")] = c.annotazioni;
        note->Update();
    }
    if (c.bloccaFatturazione) {
        auto varie = apri(db, QStringLiteral("SELECT * FROM RubricaVarie WHERE IDRubrica = ?"), {id});
        varie->AddNew();
        (*varie)[QStringLiteral("IDRubrica")] = id;
        (*varie)[QStringLiteral("BloccaFatturazione")] = true;
        (*varie)[QStringLiteral("DataBlocco")] = data(c.dataBlocco);
        (*varie)[QStringLiteral("Note")] = c.noteBlocco;
        varie->Update();
    }
}

// Branches and people: replaced as a whole.
void Sedi(const std::shared_ptr<tg::Connessione> &db, const ClienteDaSalvare &c, qint32 id)
{
    // Opened once the stored rows are gone.
    std::unique_ptr<tg::Recordset> sedi;
    RigheFiglie::Sostituisci(*db, {.tabella = QStringLiteral("RubricaSedi"), .padre = QStringLiteral("IDRubrica")}, id,
                             c.sedi, [&](const ClienteDaSalvare::Sede &s) {
                                 if (!sedi)
                                     sedi = apri(db, QStringLiteral("SELECT * FROM RubricaSedi WHERE IDRubrica = ?"),
                                                 {id});
                                 tg::Recordset &r = *sedi;
                                 r.AddNew();
                                 r[QStringLiteral("IDRubrica")] = id;
                                 r[QStringLiteral("TipoSede")] = s.tipo;
                                 r[QStringLiteral("Indirizzo")] = s.indirizzo;
                                 r[QStringLiteral("CAP")] = s.cap;
                                 r[QStringLiteral("Comune")] = s.comune;
                                 r[QStringLiteral("Provincia")] = s.provincia;
                                 r[QStringLiteral("Telefono")] = s.telefono;
                                 r[QStringLiteral("Fax")] = s.fax;
                                 r[QStringLiteral("RecapitoPostale")] = s.recapitoPostale;
                                 r[QStringLiteral("Nazione")] = s.nazione;
                                 r.Update();
                             });
}

void Persone(const std::shared_ptr<tg::Connessione> &db, const ClienteDaSalvare &c, qint32 id)
{
    // Opened once the stored rows are gone.
    std::unique_ptr<tg::Recordset> persone;
    RigheFiglie::Sostituisci(*db, {.tabella = QStringLiteral("RubricaPersone"), .padre = QStringLiteral("IDRubrica")},
                             id, c.persone, [&](const ClienteDaSalvare::Persona &p) {
                                 if (!persone)
                                     persone = apri(
                                         db, QStringLiteral("SELECT * FROM RubricaPersone WHERE IDRubrica = ?"), {id});
                                 tg::Recordset &r = *persone;
                                 r.AddNew();
                                 r[QStringLiteral("IDRubrica")] = id;
                                 r[QStringLiteral("Tipo")] = p.tipo;
                                 r[QStringLiteral("Telefono")] = p.telefono;
                                 r[QStringLiteral("Cognome")] = p.cognome;
                                 r[QStringLiteral("Nome")] = p.nome;
                                 r[QStringLiteral("Sesso")] = p.sesso;
                                 r[QStringLiteral("DataNascita")] = data(p.dataNascita);
                                 r[QStringLiteral("ComuneNascita")] = p.comuneNascita;
                                 r[QStringLiteral("ProvinciaNascita")] = p.provinciaNascita;
                                 r[QStringLiteral("CodiceFiscale")] = p.codiceFiscale;
                                 r[QStringLiteral("Email")] = p.email;
                                 r.Update();
                             });
}

// The row of that ID among righe; none when it has none.
template <class Riga> const Riga *conId(const std::vector<Riga> &righe, qint32 id)
{
    for (const Riga &r : righe)
        if (r.id == id)
            return &r;
    return nullptr;
}

// The rows the card read and no longer lists.
template <class Riga> std::vector<Riga> tolte(const std::vector<Riga> &caricate, const std::vector<Riga> &elencate)
{
    std::vector<Riga> righe;
    for (const Riga &r : caricate)
        if (r.id != 0 && !conId(elencate, r.id))
            righe.push_back(r);
    return righe;
}

// A listed row the card says it read but holds no reading of: never written blind.
[[noreturn]] void nonLetta(const QString &cosa)
{
    throw Errore(
        CodiciErrore::ArgomentoNonValido,
        QStringLiteral("%1 non è tra le righe lette dalla scheda: riaprire il cliente e ripetere l'operazione.")
            .arg(cosa),
        Origine);
}

// A deletion by a writer's rule: its refusal (Rifiutata of either writer)
// told after the row it concerns, which the writer's own text may not name.
template <class Elimina> void Eliminazione(const QString &riga, Elimina &&elimina)
{
    static_assert(ScritturaAbbonamenti::Rifiutata == ScritturaAddebiti::Rifiutata);
    try {
        elimina();
    } catch (const Errore &e) {
        if (e.Numero() != ScritturaAddebiti::Rifiutata)
            throw;
        throw Errore(ScritturaAddebiti::Rifiutata, riga + QStringLiteral("\r\n") + e.Descrizione(), Origine);
    }
}

void PrestazioniPeriodiche(ScritturaAbbonamenti &scrittura, const ClienteDaSalvare &c, qint64 codice,
                           EsitoSalvataggioRubrica &esito)
{
    // Periodic services. A service keeps its ID, by which its charges and the
    // subscriptions window find it; a stored one is written only where the
    // card changed it, over the values the card read. The start-up charge the
    // user accepted is the card's: the start-up quota, whatever the billing
    // mode.
    for (const ClienteDaSalvare::Prestazione &p : c.prestazioni) {
        const Abbonamento abbonamento{.codRubrica = codice, .riga = p};
        if (p.id == 0) {
            esito.idPrestazioni.push_back(scrittura.Registra(
                abbonamento, {},
                p.avviamento ? std::optional(ScritturaAddebiti::RegolaAvviamento::Quota) : std::nullopt));
            continue;
        }
        const ClienteDaSalvare::Prestazione *letta = conId(c.prestazioniCaricate, p.id);
        if (!letta)
            nonLetta(QStringLiteral("La prestazione periodica %1").arg(p.sigla));
        esito.idPrestazioni.push_back(scrittura.Registra(abbonamento, {.codRubrica = codice, .riga = *letta}));
    }
}

void PrestazioniTolte(ScritturaAbbonamenti &scrittura, const ClienteDaSalvare &c, qint64 codice)
{
    // The services the card read and no longer lists: deleted by the writer's
    // rule, as for the subscriptions window (after the charges, so that a
    // service goes together with the open charges removed with it).
    for (const ClienteDaSalvare::Prestazione &p : tolte(c.prestazioniCaricate, c.prestazioni))
        Eliminazione(SalvataggioRubrica::MessaggioPrestazioneNonEliminata.arg(p.sigla),
                     [&] { scrittura.Elimina({.codRubrica = codice, .riga = p}); });
}

// The open charge letto as the card read it must still be stored so: neither
// invoiced, nor deleted, nor put into a pro-forma or taken out of one, nor
// changed by another PC since. One the card no longer lists may be gone
// already: nothing is undone by not deleting it again.
void AddebitoComeLetto(ScritturaAddebiti &scrittura, const ClienteDaSalvare::Addebito &letto, qint64 codice,
                       bool elencato)
{
    const std::optional<ImportoDaFatturare> registrato = scrittura.Leggi(letto.id);
    if (!registrato && !elencato)
        return;
    if (!registrato || registrato->idFatturaEmessa != 0)
        throw Errore(tg::ErroriDati::RigaNonTrovata,
                     SalvataggioRubrica::MessaggioAddebitoNonAperto.arg(ScritturaAddebiti::Nome(letto)), Origine);
    if (registrato->codRubrica != codice || !ScritturaAddebiti::StessiValori(registrato->riga, letto))
        throw Errore(ScritturaAddebiti::Rifiutata,
                     SalvataggioRubrica::MessaggioAddebitoModificato.arg(ScritturaAddebiti::Nome(letto)), Origine);
}

void AddebitiDaFatturare(ScritturaAddebiti &scrittura, const ClienteDaSalvare &c, qint64 codice,
                         EsitoSalvataggioRubrica &esito)
{
    // Charges to invoice: added, or written again where the card changed
    // them; the card writes all of a charge's columns but its line order,
    // and the rate its line holds (taken when the line was entered).
    const ScritturaAddebiti::Regole regole{.campi = ScritturaAddebiti::Abbonamento | ScritturaAddebiti::FatturaEmessa |
                                                    ScritturaAddebiti::ProForma | ScritturaAddebiti::Origine |
                                                    ScritturaAddebiti::Periodo | ScritturaAddebiti::Segno,
                                           .condizione = ScritturaAddebiti::Condizione::NonFatturata,
                                           .aliquotaDellaRiga = true};
    // Every charge the card read, listed or not, is checked first: the card
    // writes nothing over a charge another PC changed or linked meanwhile.
    for (const ClienteDaSalvare::Addebito &letto : c.addebitiCaricati)
        if (letto.id != 0)
            AddebitoComeLetto(scrittura, letto, codice, conId(c.addebiti, letto.id) != nullptr);
    for (const ClienteDaSalvare::Addebito &d : c.addebiti) {
        if (d.id != 0) {
            const ClienteDaSalvare::Addebito *letto = conId(c.addebitiCaricati, d.id);
            if (!letto)
                nonLetta(QStringLiteral("L'addebito \"%1\"").arg(ScritturaAddebiti::Nome(d)));
            if (ScritturaAddebiti::StessiValori(d, *letto)) {
                esito.idAddebiti.push_back(d.id);
                continue;
            }
        }
        const qint32 id = scrittura.Registra({.codRubrica = codice, .riga = d}, regole);
        if (id == 0)
            throw Errore(tg::ErroriDati::RigaNonTrovata,
                         SalvataggioRubrica::MessaggioAddebitoNonAperto.arg(ScritturaAddebiti::Nome(d)), Origine);
        esito.idAddebiti.push_back(id);
    }
    // The open charges the card read and no longer lists, by the writer's
    // rule (never one an invoice or a pro-forma holds). Charges that other
    // users added meanwhile (the monthly generation) were never read: they stay.
    for (const ClienteDaSalvare::Addebito &tolto : tolte(c.addebitiCaricati, c.addebiti))
        Eliminazione(SalvataggioRubrica::MessaggioAddebitoNonEliminato.arg(ScritturaAddebiti::Nome(tolto)),
                     [&] { scrittura.Elimina(tolto.id); });
}

void AllegatiNuovoCliente(const std::shared_ptr<tg::Connessione> &db, const ClienteDaSalvare &c, qint64 codice,
                          const QString &cartellaAllegati, const QDateTime &adesso, FileCopiati &copiati)
{
    // A new customer's attachments: catalogued and their files copied under
    // its code, last, so that a refused row never leaves a file behind.
    if (c.id == 0 && !c.allegati.empty()) {
        const QString cartella = GriglieRubrica::CartellaAllegatiCliente(cartellaAllegati, codice);
        if (!QFileInfo::exists(cartella)) {
            if (!QDir().mkpath(cartella))
                throw Errore(CodiciErrore::ArgomentoNonValido,
                             QStringLiteral("Impossibile creare la cartella degli allegati \"%1\".").arg(cartella),
                             Origine);
            copiati.cartellaCreata(cartella);
        }
        auto catalogo = apri(db, QStringLiteral("SELECT * FROM CatalogoAllegati WHERE ID = 0"), {});
        for (const ClienteDaSalvare::Allegato &a : c.allegati) {
            tg::Recordset &r = *catalogo;
            r.AddNew();
            r[QStringLiteral("NomeFile")] = a.nomeFile;
            r[QStringLiteral("Note")] = a.note;
            r[QStringLiteral("codRubrica")] = codice;
            r[QStringLiteral("EstensioneFile")] = a.estensione;
            r[QStringLiteral("DataSistema")] = adesso;
            r.Update();
            // Never over a file already in the folder; named as the card's rule allows.
            try {
                if (const QString motivo = FileAllegati::VerificaNomeAllegato(a.nomeFile, a.estensione);
                    !motivo.isEmpty())
                    throw Errore(52, motivo);
                const QString destinazione = FileAllegati::PercorsoAllegato(cartella, a.nomeFile, a.estensione);
                FileAllegati::CopiaSenzaSostituire(a.fileImportato, destinazione, FileAllegati::LimiteDocumento);
                copiati.copiato(destinazione);
            } catch (const Errore &e) {
                throw Errore(CodiciErrore::ArgomentoNonValido,
                             MessaggioAllegato.arg(a.nomeFile + a.estensione, e.Descrizione()), Origine);
            }
        }
    }
}

} // namespace

SalvataggioRubrica::SalvataggioRubrica(std::shared_ptr<tg::Connessione> connessione, QString cartellaAllegati)
    : m_connessione(std::move(connessione)), m_cartellaAllegati(std::move(cartellaAllegati))
{
}

QString SalvataggioRubrica::ChiaveRicerca(const QString &ragioneSociale)
{
    return tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true).left(40);
}

EsitoSalvataggioRubrica SalvataggioRubrica::Salva(const ClienteDaSalvare &c)
{
    const auto &db = m_connessione;
    FileCopiati copiati;
    tg::Transazione t(db);
    EsitoSalvataggioRubrica esito;
    RigaCliente(db, c, esito);
    NoteESospensione(db, c, esito.id);
    Sedi(db, c, esito.id);
    Persone(db, c, esito.id);
    const QDateTime adesso = Orologio::Adesso();
    ScritturaAbbonamenti abbonamenti(db, adesso);
    ScritturaAddebiti addebiti(db, adesso);
    PrestazioniPeriodiche(abbonamenti, c, esito.codice, esito);
    AddebitiDaFatturare(addebiti, c, esito.codice, esito);
    PrestazioniTolte(abbonamenti, c, esito.codice);
    // Last, so that a refused row never leaves a file behind.
    AllegatiNuovoCliente(db, c, esito.codice, m_cartellaAllegati, adesso, copiati);
    t.commit();
    copiati.conferma();
    return esito;
}
