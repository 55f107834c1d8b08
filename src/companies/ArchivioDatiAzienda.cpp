/*
 * Carries a company's own data between its stores and the window's card: the single rows
 * DatiStudio and DatiFatturaElettronica of the company database, the switches and name in the
 * catalogue, and the logo file. Fixed lists of column names drive both directions, daArchivio
 * turning stored values into card values and perArchivio turning them back, so that a map read by
 * a Leggi method can be handed to the matching Salva method. A save commits the company database
 * first, then refreshes the data held by mDittaInLinea; the catalogue row or the logo file follows
 * as a separate step, whose failure does not undo the first.
 */
#include "companies/ArchivioDatiAzienda.h"

#include "common/Currency.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "database/CatalogoAziende.h"
#include "database/mDittaInLinea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tg = tqGestioneTabelle;

namespace {

// Passed as the source of every Errore thrown here, through erroreSalvataggio.
const QString Origine = QStringLiteral("ArchivioDatiAzienda");

// Columns of the general data by kind; the others are texts.
const QStringList Importi = {QStringLiteral("AlqRA"), QStringLiteral("AlqAR"), QStringLiteral("AlqCassa1"),
                             QStringLiteral("AlqCassa2"), QStringLiteral("REACapitaleSociale")};
// These columns are booleans on the card and in the row. A column added to a Campi list but to
// none of these kinds is handled as text in both directions, so a new amount or switch must be
// entered here as well.
const QStringList Interruttori = {QStringLiteral("AssoggettamentoRA1"), QStringLiteral("AssoggettamentoRA2"),
                                  QStringLiteral("DelegaCatalogo"),     QStringLiteral("AttivaFatturaPACatalogo"),
                                  QStringLiteral("REASocioUnico"),      QStringLiteral("REAStatoLiquidazione"),
                                  QStringLiteral("FlagIntegrazione"),   QStringLiteral("StampaLogo")};
// Named because these columns need their own conversion, and the same constants stand in the Campi
// lists: the key in the card's map and the test in the conversions cannot drift apart.
const QString SiglaIva1 = QStringLiteral("CodSiglaIvaCassa1");
const QString SiglaIva2 = QStringLiteral("CodSiglaIvaCassa2");
const QString DataAlbo = QStringLiteral("AlboDataIscrizione");
const QString Sezionale = QStringLiteral("FlagSezionale");

// Returns the error instead of throwing it, so that the throw stays visible at the place that
// stops the save. Refused values, such as a bad date, carry the same ErroreDatabase code as a
// missing row.
Errore erroreSalvataggio(const QString &testo)
{
    return Errore(CodiciErrore::ErroreDatabase, testo, Origine);
}

// A stored value in card form.
QVariant daArchivio(tg::Recordset &rs, const QString &campo)
{
    // The kind is decided by the column's name, not by the type stored in the database, and a Null
    // is tested before each typed read except for the VAT codes, whose text is just trimmed.
    tg::Campo c = rs[campo];
    if (Importi.contains(campo)) {
        // A Null amount becomes an invalid QVariant, which the card can tell from a zero and which
        // perArchivio writes back as Null. AlqAR is the exception: its Null is shown as the
        // default Currency amount, so the next save stores that amount and the Null is gone.
        if (c.IsNull())
            return campo == QLatin1String("AlqAR") ? Currency().comeVariant() : QVariant();
        return c.Importo().comeVariant();
    }
    if (Interruttori.contains(campo))
        return !c.IsNull() && c.Booleano();
    // Just the value 1 counts as on. A stored 2 is read as false, like 0 and Null, and a later
    // save of that card value writes 0.
    if (campo == Sezionale)
        return !c.IsNull() && c.Intero() == 1;
    // The card holds the date as text, in the format of DateItaliane; perArchivio parses it again
    // on the way back.
    if (campo == DataAlbo)
        return c.IsNull() ? QString() : DateItaliane::FormatoData(c.Data());
    // The blanks that align the code in the row are dropped for the card; perArchivio aligns it
    // again to 5 when saving.
    if (campo == SiglaIva1 || campo == SiglaIva2)
        return c.Testo().trimmed();
    return c.IsNull() ? QString() : c.Testo();
}

// A card value as stored.
QVariant perArchivio(const QString &campo, const QVariant &valore)
{
    // A key absent from the card's map arrives here as an invalid QVariant. It does not leave the
    // column alone: an amount or the date becomes Null, a switch false, FlagSezionale 0 and a text
    // empty. A caller must therefore hand over the whole set of columns, not just those that
    // changed.
    if (Importi.contains(campo)) {
        if (!valore.isValid() || valore.isNull())
            return QVariant();
        return valore;
    }
    if (Interruttori.contains(campo))
        return valore.toBool();
    if (campo == Sezionale)
        return valore.toBool() ? 1 : 0; // 2 is never written
    if (campo == DataAlbo) {
        const QString testo = valore.toString().trimmed();
        // An emptied box clears the date in the row; text that is present but cannot be read as a
        // date is refused below instead of being dropped silently.
        if (testo.isEmpty())
            return QVariant();
        const QDate data = DateItaliane::LeggiData(testo);
        // This throw happens in the middle of filling a row, inside the caller's transaction,
        // which is then left without its commit.
        if (!data.isValid())
            throw erroreSalvataggio(QStringLiteral("La data di iscrizione all'albo \"%1\" non è valida.").arg(testo));
        return data;
    }
    // The code is copied into a local variable first, so the alignment does not touch the caller's
    // value.
    if (campo == SiglaIva1 || campo == SiglaIva2) {
        QString codice = valore.toString();
        return tqGestioneStringhe::AllineaCodice(codice, 5);
    }
    return valore.toString();
}

// For the data in line, where an amount cannot be missing: an absent or Null value counts as the
// default Currency, while the row itself gets Null for the same value.
Currency importo(const ArchivioDatiAzienda::Valori &v, const QString &campo)
{
    const QVariant x = v.value(campo);
    return x.isValid() && !x.isNull() ? Currency::daVariant(x) : Currency();
}

// An absent key gives an empty string, the same result as an emptied box.
QString testo(const ArchivioDatiAzienda::Valori &v, const QString &campo)
{
    return v.value(campo).toString();
}

// DescrizioneBreve of the code's row; "" when none.
QString descrizioneBreve(tg::Connessione &tabelle, const QString &tabella, const QString &sigla)
{
    // A table name cannot be a bound parameter, so it is put into the statement's text; it must be
    // a fixed name from this code, not typed input. The code itself is bound.
    return tabelle.Valore(QStringLiteral("SELECT DescrizioneBreve FROM %1 WHERE Sigla = ?").arg(tabella), {sigla})
        .toString();
}

// Accepts an empty path or a missing file and ignores a failed removal, which lets the destructor
// of Appoggio call it while an exception is on its way.
void rimuovi(const QString &file)
{
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::remove(file);
}

} // namespace

// The three connections are shared, not opened here: the company database, the catalogue, and the
// code tables from which the short labels are read. The company connection and the code later
// given to the methods must belong to the same company, since nothing here compares them.
ArchivioDatiAzienda::ArchivioDatiAzienda(std::shared_ptr<tg::Connessione> azienda,
                                         std::shared_ptr<tg::Connessione> catalogo,
                                         std::shared_ptr<tg::Connessione> tabelle)
    : m_azienda(std::move(azienda)), m_catalogo(std::move(catalogo)), m_tabelle(std::move(tabelle))
{
}

// The columns of DatiStudio that the general data read and write. Keys must not recur in
// CampiFattura or equal "Delega" and "AttivaFatturaPA", because all of them share one map:
// DelegaCatalogo is a column of this row, Delega one of the catalogue. The list is built at the
// first call and the same object is returned afterwards.
const QStringList &ArchivioDatiAzienda::CampiStudio()
{
    static const QStringList campi = {QStringLiteral("Denominazione"),
                                      QStringLiteral("TipoRA"),
                                      QStringLiteral("AlqRA"),
                                      QStringLiteral("TipoAR"),
                                      QStringLiteral("AlqAR"),
                                      QStringLiteral("CausalePagamentoAR"),
                                      QStringLiteral("TipoCassa1"),
                                      QStringLiteral("AlqCassa1"),
                                      QStringLiteral("AssoggettamentoRA1"),
                                      QStringLiteral("TipoCassa2"),
                                      QStringLiteral("AlqCassa2"),
                                      QStringLiteral("AssoggettamentoRA2"),
                                      SiglaIva1,
                                      SiglaIva2,
                                      QStringLiteral("Coda"),
                                      QStringLiteral("Coda2"),
                                      QStringLiteral("Coda3"),
                                      QStringLiteral("Coda4"),
                                      QStringLiteral("TipoDocumento"),
                                      QStringLiteral("TipoDocumento2"),
                                      QStringLiteral("TipoDocumento3"),
                                      QStringLiteral("Caratteristica"),
                                      QStringLiteral("Caratteristica2"),
                                      QStringLiteral("Caratteristica3"),
                                      QStringLiteral("DelegaCatalogo"),
                                      QStringLiteral("AttivaFatturaPACatalogo")};
    return campi;
}

// The columns of DatiFatturaElettronica, handled like those of CampiStudio. Each name must exist
// as a column, since the loops use it directly as the field name.
const QStringList &ArchivioDatiAzienda::CampiFattura()
{
    static const QStringList campi = {QStringLiteral("IdPaese"),
                                      QStringLiteral("IdCodice"),
                                      QStringLiteral("CodiceFiscale"),
                                      QStringLiteral("Cognome"),
                                      QStringLiteral("Nome"),
                                      QStringLiteral("Titolo"),
                                      QStringLiteral("Indirizzo"),
                                      QStringLiteral("NumeroCivico"),
                                      QStringLiteral("Cap"),
                                      QStringLiteral("Comune"),
                                      QStringLiteral("Provincia"),
                                      QStringLiteral("Nazione"),
                                      QStringLiteral("REAUfficio"),
                                      QStringLiteral("REANumero"),
                                      QStringLiteral("REACapitaleSociale"),
                                      QStringLiteral("REASocioUnico"),
                                      QStringLiteral("REAStatoLiquidazione"),
                                      QStringLiteral("AlboProfessionale"),
                                      QStringLiteral("AlboProvincia"),
                                      QStringLiteral("AlboNumeroIscrizione"),
                                      DataAlbo,
                                      QStringLiteral("RegimeFiscale"),
                                      QStringLiteral("Telefono"),
                                      QStringLiteral("Fax"),
                                      QStringLiteral("Email"),
                                      QStringLiteral("PagamentoUfficioPostale"),
                                      QStringLiteral("PagamentoIstituto"),
                                      QStringLiteral("PagamentoIBAN"),
                                      QStringLiteral("PagamentoBIC"),
                                      QStringLiteral("CodEORI"),
                                      QStringLiteral("TXIdPaese"),
                                      QStringLiteral("TXIdCodice"),
                                      QStringLiteral("TXTelefono"),
                                      QStringLiteral("TXEmail"),
                                      Sezionale,
                                      QStringLiteral("FlagIntegrazione")};
    return campi;
}

// These too are columns of DatiStudio, but none of them is in CampiStudio: the two saves write
// different columns of the same row, so neither overwrites what the other stored.
const QStringList &ArchivioDatiAzienda::CampiPersonalizzazioni()
{
    static const QStringList campi = {QStringLiteral("DescrizioneDocumento"),
                                      QStringLiteral("DescrizioneDocumentoNC"),
                                      QStringLiteral("DescrizioneDocumentoPF"),
                                      QStringLiteral("IntestazioneColonna1"),
                                      QStringLiteral("PrimaRigaInFattura"),
                                      QStringLiteral("Piede1"),
                                      QStringLiteral("Piede2"),
                                      QStringLiteral("Piede3"),
                                      QStringLiteral("Piede4"),
                                      QStringLiteral("StampaLogo"),
                                      QStringLiteral("FirmaEMail")};
    return campi;
}

// ---- General data ----------------------------------------------------------------------

ArchivioDatiAzienda::DatiGenerali ArchivioDatiAzienda::LeggiDatiGenerali(const QString &cCodice) const
{
    // Each of the three rows is optional. A missing one leaves its keys out of the map and its
    // flag unset, so the caller can tell "no row" from a row with empty values. The blocks end
    // each recordset's life before the next one opens.
    DatiGenerali d;
    {
        tg::Recordset rs(m_catalogo,
                         QStringLiteral("SELECT Delega, AttivaFatturaPA FROM ElencoAziende WHERE Codice = ?"),
                         {cCodice}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof()) {
            d.rigaCatalogo = true;
            d.valori.insert(QStringLiteral("Delega"), rs[QStringLiteral("Delega")].Booleano());
            d.valori.insert(QStringLiteral("AttivaFatturaPA"), rs[QStringLiteral("AttivaFatturaPA")].Booleano());
        }
    }
    {
        tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM DatiStudio"), {}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        // The table is read without a condition and its first row taken: the database belongs to
        // one company, so the code is not needed here.
        if (!rs.Eof()) {
            d.rigaStudio = true;
            for (const QString &campo : CampiStudio())
                d.valori.insert(campo, daArchivio(rs, campo));
        }
    }
    {
        tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM DatiFatturaElettronica"), {}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        if (!rs.Eof()) {
            d.rigaFattura = true;
            for (const QString &campo : CampiFattura())
                d.valori.insert(campo, daArchivio(rs, campo));
        }
    }
    return d;
}

// The steps run in a fixed order: prepare the new data in line, commit the company database,
// publish the data, update the catalogue, publish the new name. The company must be the one in
// line, because its cached data are replaced. The code serves just to find the catalogue row.
void ArchivioDatiAzienda::SalvaDatiGenerali(const QString &cCodice, const Valori &valori)
{
    // The new cache is made first (its labels read from the code tables):
    // nothing is written when that cannot be done.
    mDittaInLinea::DatiAziendaInLinea cache = mDittaInLinea::DatiAzienda();
    // The cache started as a copy of the data now in line, so fields not set below, such as the
    // document titles kept by SalvaPersonalizzazioni, survive the save.
    QString siglaIva1 = testo(valori, SiglaIva1);
    QString siglaIva2 = testo(valori, SiglaIva2);
    cache.CodiceFiscaleAzienda = testo(valori, QStringLiteral("CodiceFiscale"));
    cache.IdCodiceAzienda = testo(valori, QStringLiteral("IdCodice"));
    cache.AliquotaRitenuta = importo(valori, QStringLiteral("AlqRA"));
    cache.AliquotaCassa1 = importo(valori, QStringLiteral("AlqCassa1"));
    cache.AliquotaCassa2 = importo(valori, QStringLiteral("AlqCassa2"));
    cache.RitenutaSuCassa1 = valori.value(QStringLiteral("AssoggettamentoRA1")).toBool();
    cache.RitenutaSuCassa2 = valori.value(QStringLiteral("AssoggettamentoRA2")).toBool();
    // Aligned to the same length of 5 as perArchivio uses, so that the code in line equals the one
    // stored in the row.
    cache.SiglaIvaCassa1 = tqGestioneStringhe::AllineaCodice(siglaIva1, 5);
    cache.SiglaIvaCassa2 = tqGestioneStringhe::AllineaCodice(siglaIva2, 5);
    cache.TipoCassaAzienda1 = testo(valori, QStringLiteral("TipoCassa1"));
    cache.TipoCassaAzienda2 = testo(valori, QStringLiteral("TipoCassa2"));
    cache.TipoAltraRitenuta = testo(valori, QStringLiteral("TipoAR"));
    cache.AliquotaAltraRitenuta = importo(valori, QStringLiteral("AlqAR"));
    // These reads can fail, which is why they come before the first write. A code without a row in
    // its table is no failure: its label is empty.
    cache.DescrizioneCassa1 = descrizioneBreve(*m_tabelle, QStringLiteral("TipoCassa"), cache.TipoCassaAzienda1);
    cache.DescrizioneCassa2 = descrizioneBreve(*m_tabelle, QStringLiteral("TipoCassa"), cache.TipoCassaAzienda2);
    cache.DescrizioneAltraRitenuta =
        descrizioneBreve(*m_tabelle, QStringLiteral("TipoAltreRitenute"), cache.TipoAltraRitenuta);
    cache.SecondaNumerazioneAttiva = valori.value(Sezionale).toBool();
    cache.IntegrazioneAttiva = valori.value(QStringLiteral("FlagIntegrazione")).toBool();

    // The company database: both rows or neither.
    {
        // If anything throws before the commit, such as an unreadable AlboDataIscrizione found
        // after the DatiStudio row was already updated, neither row keeps its changes.
        tg::Transazione t(m_azienda);
        {
            tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM DatiStudio"), {}, tg::adOpenDynamic,
                             tg::adLockOptimistic);
            // The DatiStudio row must already exist, as it is made with the company; it is not
            // invented here. The electronic invoice row below may be missing and is then added at
            // the first save.
            if (rs.Eof())
                throw erroreSalvataggio(
                    QStringLiteral("La tabella DatiStudio dell'azienda non contiene i dati dell'azienda."));
            for (const QString &campo : CampiStudio())
                rs[campo] = perArchivio(campo, valori.value(campo));
            rs.Update();
        }
        {
            tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM DatiFatturaElettronica"), {}, tg::adOpenStatic,
                             tg::adLockOptimistic);
            // Decides between insert and update: AddNew starts a new row, otherwise the loop fills
            // the one found, and the same Update stores either.
            if (rs.Eof())
                rs.AddNew();
            for (const QString &campo : CampiFattura())
                rs[campo] = perArchivio(campo, valori.value(campo));
            rs.Update();
        }
        t.commit();
    }
    // The new data are published under the old name for now. Should the catalogue step fail, the
    // rates and codes in line already match the committed company database, while the name in line
    // is still the earlier one.
    const QString nomePrecedente = mDittaInLinea::NomeAziendaInLinea();
    mDittaInLinea::AggiornaDatiAzienda(cache, nomePrecedente);

    // The catalogue row: switches, and name and key when the name changed
    // (letter case included).
    const QString nome = testo(valori, QStringLiteral("Denominazione"));
    // An exact comparison: going from "Alfa srl" to "Alfa SRL" counts as a new name, so
    // description and key are both rewritten. With an equal name the shorter statement leaves both
    // columns as they are.
    const bool nuovoNome = nome != nomePrecedente;
    const bool delega = valori.value(QStringLiteral("Delega")).toBool();
    const bool attiva = valori.value(QStringLiteral("AttivaFatturaPA")).toBool();
    {
        tg::Transazione t(m_catalogo);
        // Descrizione is cut to the length the catalogue allows, while the key is computed from
        // the whole name. The number of rows changed tells whether the company is in the catalogue
        // at all.
        const int righe =
            nuovoNome
                ? m_catalogo->Esegui(QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ?, Delega = ?, "
                                                    "AttivaFatturaPA = ? WHERE Codice = ?"),
                                     {nome.left(CatalogoAziende::LunghezzaDescrizione), CatalogoAziende::Chiave(nome),
                                      delega, attiva, cCodice})
                : m_catalogo->Esegui(
                      QStringLiteral("UPDATE ElencoAziende SET Delega = ?, AttivaFatturaPA = ? WHERE Codice = ?"),
                      {delega, attiva, cCodice});
        // No row bears this code. The company database is already committed by now, so the text
        // says that the data were saved and sends the user to the rebuild of the catalogue.
        if (righe == 0)
            throw erroreSalvataggio(
                QStringLiteral("I dati dell'azienda sono stati salvati, ma l'azienda %1 non è presente nel catalogo "
                               "delle aziende: ricostruire il catalogo (F11 in Apri Azienda).")
                    .arg(cCodice));
        t.commit();
    }
    // Reached after the catalogue's commit, so the name in line and the status bar change once
    // both stores hold the new name.
    if (nuovoNome) {
        mDittaInLinea::AggiornaDatiAzienda(cache, nome);
        mDittaInLinea::AggiornaBarraStato();
    }
}

// ---- Customisations --------------------------------------------------------------------

bool ArchivioDatiAzienda::LeggiPersonalizzazioni(Valori &valori) const
{
    // Without a row the caller's map is left untouched and false is returned. With one, the values
    // are inserted into the map given, and keys of other columns already there stay.
    tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM DatiStudio"), {}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return false;
    for (const QString &campo : CampiPersonalizzazioni())
        valori.insert(campo, daArchivio(rs, campo));
    return true;
}

// Saves the texts and, when cCopiaLogo names an existing file, the new logo. That file is a
// working copy handed over by the caller: it is deleted once the logo is in place, and kept after
// a failure so that the save can be tried again.
void ArchivioDatiAzienda::SalvaPersonalizzazioni(const Valori &valori, const QString &cCartellaAzienda,
                                                 const QString &cCopiaLogo)
{
    // The new logo gets a temporary name in the same folder as the final one, so the later rename
    // does not have to cross from one disk to another.
    const QString logo = QDir(cCartellaAzienda).filePath(NomeLogo);
    const QString logoNuovo = logo + QStringLiteral(".nuovo");
    // An empty path, a missing file or a folder means "no new logo": the texts are saved and the
    // present logo stays as it is.
    const bool conLogo = !cCopiaLogo.isEmpty() && QFileInfo(cCopiaLogo).isFile();
    struct Appoggio
    {
        // Removes the temporary logo however the method ends, by return or by exception. The path
        // stays empty until there is something to remove.
        QString file;
        ~Appoggio() { rimuovi(file); }
    } appoggio;
    {
        tg::Transazione t(m_azienda);
        {
            tg::Recordset rs(m_azienda, QStringLiteral("SELECT * FROM DatiStudio"), {}, tg::adOpenDynamic,
                             tg::adLockOptimistic);
            if (rs.Eof())
                throw erroreSalvataggio(
                    QStringLiteral("La tabella DatiStudio dell'azienda non contiene i dati dell'azienda."));
            for (const QString &campo : CampiPersonalizzazioni())
                rs[campo] = perArchivio(campo, valori.value(campo));
            rs.Update();
        }
        // The new logo is written beside the old one before the commit.
        if (conLogo) {
            // The path is noted before the copy starts, so that a half-written file is removed
            // too. A leftover from an earlier interrupted save is cleared first.
            appoggio.file = logoNuovo;
            rimuovi(logoNuovo);
            QString motivo;
            // The copy is the step most likely to fail, for instance on a full disk. Done before
            // the commit, its failure also leaves the texts in the row unchanged; the message
            // names the final logo, not the temporary file.
            if (!FileCondivisi::Copia(cCopiaLogo, logoNuovo, LimiteLogo, &motivo))
                throw erroreSalvataggio(QStringLiteral("Impossibile scrivere il logo dell'azienda (%1): %2")
                                            .arg(QDir::toNativeSeparators(logo), motivo));
        }
        // From here the texts are stored; what remains for the logo is a rename within one folder.
        t.commit();
    }

    // Again a copy of the data in line, so the rates and codes set by SalvaDatiGenerali are kept.
    // It is published before the logo is replaced: a failed rename then still leaves the titles in
    // line equal to those committed.
    mDittaInLinea::DatiAziendaInLinea cache = mDittaInLinea::DatiAzienda();
    cache.TitoloFattura = testo(valori, QStringLiteral("DescrizioneDocumento"));
    // The second numbering has no title column of its own in the list, so it takes the invoice
    // title; the integration title below is a fixed text.
    cache.TitoloFatturaSezionale = cache.TitoloFattura;
    cache.TitoloNotaCredito = testo(valori, QStringLiteral("DescrizioneDocumentoNC"));
    cache.TitoloProForma = testo(valori, QStringLiteral("DescrizioneDocumentoPF"));
    cache.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
    mDittaInLinea::AggiornaDatiAzienda(cache, mDittaInLinea::NomeAziendaInLinea());
    mDittaInLinea::ValoreSessione(QStringLiteral("StampaLogo"), valori.value(QStringLiteral("StampaLogo")).toBool());

    if (!conLogo)
        return;
    // The old logo is replaced in one step.
    std::error_code errore;
    // This overload reports failure through the error code instead of throwing, so that it can be
    // turned into an Errore with the program's text. An existing logo is replaced by the rename
    // and needs no removal first, which would leave a moment without a logo.
    std::filesystem::rename(QFile::encodeName(logoNuovo).toStdString(), QFile::encodeName(logo).toStdString(), errore);
    // The old logo is still in place here and the texts are saved; Appoggio removes the temporary
    // file as the exception leaves the method.
    if (errore)
        throw erroreSalvataggio(QStringLiteral("I dati sono stati salvati, ma il logo dell'azienda (%1) non può "
                                               "essere sostituito: %2")
                                    .arg(QDir::toNativeSeparators(logo), QString::fromLocal8Bit(errore.message())));
    // The temporary name no longer exists after the rename, so the clean-up is disarmed; then the
    // caller's working copy, no longer needed, is deleted.
    appoggio.file.clear();
    rimuovi(cCopiaLogo);
}
