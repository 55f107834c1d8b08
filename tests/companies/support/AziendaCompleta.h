#pragma once

// A company with every general-data field filled, in line and open, with the
// shipped code tables, for the company-data windows.

#include "support/AmbienteAziende.h"

#include <QString>
#include <memory>

class AziendaCompleta
{
public:
    // Builds the data folder, the company "ABC" ("Studio Rossi") with the
    // given overrides of its DatiStudio and DatiFatturaElettronica rows
    // (a value per column), its catalogue row, and opens it.
    AziendaCompleta(const AziendaDiProva::Riga &studio = {}, const AziendaDiProva::Riga &fattura = {});

    AmbienteAziende &a() { return *m_a; }
    QString file() const { return m_a->cartelle.fileAzienda(Codice); }
    QString cartella() const { return m_a->cartelle.azienda(Codice); }
    // One stored value of the company database or of the catalogue.
    QVariant valore(const QString &sql) const;
    QVariant catalogo(const QString &sql) const;
    // Copies a page of Menu/ into the program folder.
    void pagina(const QString &nome);

    static inline const QString Codice = QStringLiteral("ABC");
    static AziendaDiProva::Riga DatiStudio();
    static AziendaDiProva::Riga DatiFattura();

private:
    std::unique_ptr<AmbienteAziende> m_a;
};
